#pragma once

class CarController;
class Transform;

// Marks that a car draws on the ground about itself (guide lines, sensor arcs) hang under the
// car's object but lie flat: this puts `marks` on the ground under the car's rear wheels, under
// the car's origin and turned as the car is about the vertical, however the body pitches and
// rolls on its springs. The marks' own children then lie in the car's plan, x right, z forward.
void LayOnGround(Transform& marks, const CarController& car);
