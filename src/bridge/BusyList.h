#pragma once

#include <string>

// App::sBusy lists the job ids of running timed blocks, each entry a blank and
// an id (' 4 17'). Every poll answer carries it after "_busy", and the editor
// keeps a block waiting while its id is listed.
namespace BusyList {

// The id as it may enter the list: CR and LF removed, so that an id can never
// add lines to a poll answer.
std::string CleanJobId(const std::string& jobId);

// list without its first entry equal to " " + jobId; unchanged when there is
// none. Whole entries only: removing 1 from ' 17 1' gives ' 17'.
std::string WithoutEntry(const std::string& list, const std::string& jobId);

// Append or remove one entry of App::sBusy (the id is cleaned first).
void Add(const std::string& jobId);
void Remove(const std::string& jobId);

}  // namespace BusyList
