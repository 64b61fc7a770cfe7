// Process entry.
#include "app/lib.h"

int main() {
  vorpin::run();
  return 0;
}
