// Process entry.
#include "lib.h"

int main() {
  vorpin::run();
  return 0;
}
