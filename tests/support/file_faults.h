// File faults on demand: a small shared library that stands between the game and the C library's file calls
// (open, fopen, read, write, pwrite, fsync, fdatasync, rename) and makes chosen calls fail with a chosen errno.
// Tests link it and set faults through these functions; a separate program gets it through LD_PRELOAD and sets
// them in VASKOR_FAULTS: rules split by ";", each "call:ERRNO:part-of-the-path[:count]", for example
//   VASKOR_FAULTS="write:ENOSPC:Achievements.prg;fsync:EIO:analytics.jsonl:1"
// A rule matches a call on a file whose path contains the part (for rename: the target); count limits how many
// calls fail (absent or -1: all). The calls of the process itself only; nothing is written anywhere.
#pragma once

#ifdef __cplusplus
extern "C" {
#endif

// call: "open", "read", "write", "fsync", "rename" ("write" covers write and pwrite, "fsync" also fdatasync,
// "open" also fopen and mkstemp); "openw" only the opens that may write (a read-only file: reading still works),
// "create" only the opens that make a new file (a read-only folder, with "rename"). count < 0: every matching call
// fails. Returns 0, or -1 for an unknown call.
int vaskor_faults_add(const char* call, const char* pathPart, int error, int count);
void vaskor_faults_clear(void);  // removes every rule and sets the hit count to 0
int vaskor_faults_hits(void);    // calls made to fail since the last clear

#ifdef __cplusplus
}
#endif
