// What the command line means on this system, beyond its options.
#pragma once

#include <atomic>
#include <string>
#include <vector>

// The files an argument names. On Windows, where cmd.exe and PowerShell hand
// "*.txt" over as it is, "*" and "?" in its last part are expanded here, the
// way Windows matches names (whatever their case), in sorted order; a name
// that exists as written is never a pattern. Elsewhere the shell has
// expanded them already. Empty when a pattern matches no file.
std::vector<std::string> FilesNamedBy(const std::string& argument);

// The same text for two names of one folder exactly when its file system
// takes them for the same name: byte for byte on Linux, whatever the case of
// their letters on Windows.
std::string NameKey(const std::string& name);

// From the call on, Ctrl+C, SIGINT, SIGTERM, SIGHUP and SIGQUIT (on Windows
// Ctrl+Break and closing the console) set Interrupt() instead of ending the
// program, so that the run under way can stop and remove its unfinished work.
// A signal the program was started to ignore (SIGHUP under nohup, SIGINT in
// a background job) stays ignored.
void CatchInterrupts();
const std::atomic<bool>& Interrupt();
// The exit status that tells the caller which interrupt ended the program.
int InterruptedExitStatus();
// Called last when an interrupt ended the program: the system may now end
// it, as the interrupt would have (on POSIX systems, by the signal itself).
void InterruptHandled();
