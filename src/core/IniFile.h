#pragma once

#include <cstdint>
#include <string>

// The settings file: "[Section]" headers and "key=value" lines, read in file
// order (each read first tries the line after the last one read) and written
// whole in one block. The block is kept in memory and put in place atomically
// at IniFile_BlockWriteEnd, so a failed write leaves the old file as it was.
namespace IniFile {

// Ends a block write in progress, then uses path ("" selects the default
// file "Veltrix(Mac).ini" in the preferences folder).
void IniFile_SetFile(const std::string& path);
std::string iniFilename();
void IniFile_SetSection(const std::string& name);

// Section and key names ignore letter case; an empty value gives the default.
std::string IniFile_ReadString(const std::string& key, const std::string& defaultValue);
// True when the value begins with Y, y, T or t.
bool IniFile_ReadBoolean(const std::string& key, bool defaultValue);
int32_t IniFile_ReadNumber(const std::string& key, int32_t defaultValue);

void IniFile_BlockWriteBegin();
void IniFile_WriteString(const std::string& key, const std::string& value);
void IniFile_WriteBoolean(const std::string& key, bool value);
void IniFile_WriteNumber(const std::string& key, int32_t value);
// Puts the block in place; on failure shows "Could not save the settings file"
// and keeps the old file. Returns false then (and when no block was open).
bool IniFile_BlockWriteEnd();

}  // namespace IniFile
