/*
 * Keeps the installed function pointers in one function-local static and asks them anew on each
 * query, a null one counting as on.
 */
#include "platform/car/DriverAids.h"

namespace {

DriverAids::Choice& Installed() {
  static DriverAids::Choice choice;
  return choice;
}

}  // namespace

void DriverAids::Install(const Choice& choice) {
  Installed() = choice;
}

bool DriverAids::sensorsOn() {
  return !Installed().sensorsOn || Installed().sensorsOn();
}

bool DriverAids::guidesOn() {
  return !Installed().guidesOn || Installed().guidesOn();
}
