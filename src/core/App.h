#pragma once

#include <array>
#include <cstdint>
#include <exception>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/random.h"

class QWidget;

// The application object: the settings every subsystem shares, start-up and
// shut-down, the window placement memory and the handler of exceptions that
// nothing else catches. Everything runs on the main thread.
//
// main() runs, in this order: construct platform::Application, App::Event_Open(),
// (quit at once when App::flgAnotherCopyRunning), create and open winMain,
// exec(), App::Event_Close().
namespace App {

// --- Settings (saved in the settings file at exit) ---
inline bool flgRefreshComPortAtStartUp = false;
// The busy list: " " + job id for every running timed block.
inline std::string sBusy;
// The chosen board's name as the board list shows it.
inline std::string useBoard;
// One remembered serial port name per board-list row; entries 0..9 are saved,
// entry 10 never is.
inline std::array<std::string, 11> useComPort;
// Known serial port names joined by "|".
inline std::string useComPortList;
// The interface language ("English", a language file's name, or empty).
inline std::string useLanguage;
// Put in front of a remembered port name without "/"; "/dev/" when blank.
inline std::string useMacPortNamePrefix;
// The last template project, without ".sb2".
inline std::string useTemplate;

// The application's one random-number generator, made by Event_Open.
inline std::shared_ptr<platform::Random> Randomizer;

// True when Event_Open found another copy of the program holding the lock:
// it has said so and asked to quit; main() should not open the main window,
// and Event_Close leaves the settings file to the copy that owns it.
inline bool flgAnotherCopyRunning = false;

// The remembered window placements: window name -> state, and name + ".Top",
// ".Left", ".Height", ".Width" -> pixels.
inline std::map<std::string, int32_t> dWindow;
// Direction of the current settings pass (true while reading).
inline bool flgLoading = false;

// --- Start-up and shut-down ---
// Sets the line-break constants, takes the single-instance lock, installs the
// unhandled-exception handler and the close on SIGTERM, SIGINT and SIGHUP,
// makes the random generator and loads the settings.
void Event_Open();
// Writes the settings file (unless another copy owns it) and releases the lock.
void Event_Close();
// Shows "Oops - Unhandled Exception" with Quit and Continue; true in every case
// (Quit asks the event loop to end).
bool Event_UnhandledException(const std::exception_ptr& e);

// --- Settings file ---
void LoadSettings();
void SaveSettings();
void Settings(bool loading);
// "/English" and "/French" as whole arguments, letter case ignored; the later
// switch in this order wins: "/French" over "/English".
void ApplyLanguageSwitches(const std::vector<std::string>& arguments);
void SetSection(const std::string& name);
void SetString(const std::string& key, std::string& value, const std::string& defaultValue);
void SetBoolean(const std::string& key, bool& value, bool defaultValue);
void SetList(const std::string& key, std::string& list, const std::string& defaultValue);

// --- Window placement memory ---
// States: -2 Fixed (top and left), -1 Minimised, 0 Normal (and size), 1 Maximised.
void FormClosed(QWidget& window, const std::string& name, int32_t state);
void FormOpened(QWidget& window, const std::string& name);
// An empty name loads or saves every window listed under [Forms].
void LoadSettings_Form(const std::string& name);
void SaveSettings_Form(const std::string& name);

}  // namespace App
