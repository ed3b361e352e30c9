// File faults where they cannot be injected (the browser build): every rule is refused, nothing fails.
#include "file_faults.h"

int vaskor_faults_add(const char* call, const char* pathPart, int error, int count) {
  (void)call;
  (void)pathPart;
  (void)error;
  (void)count;
  return -1;
}

void vaskor_faults_clear(void) {}

int vaskor_faults_hits(void) {
  return 0;
}
