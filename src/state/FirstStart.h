#pragma once

// The first-start values of a new save, with one owner: whichever scene opens a save that has
// never had them ("FirstRun" is not 3), they are written before any object of that scene is
// created, so that nothing else ever finds the save half set up (a level picked, a car built or
// "FirstRun" written before the values are there).
namespace first_start {

// Writes the first-start values when the save is new; nothing otherwise.
void WriteIfNew();

// Every first-start value is in the save, whatever it has become since (a look-up per key, in
// memory: cheap enough for a check after every frame).
bool ValuesPresent();

}  // namespace first_start
