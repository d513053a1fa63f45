#pragma once

// A base class's field as a field of the concrete component, for the component's registration.
template <class T, class F, class Base>
constexpr F T::*InheritedField(F Base::*member) {
  return static_cast<F T::*>(member);
}
