// Process entry.
#include "app/startup.h"

int main() {
  vorpin::run();
  return 0;
}
