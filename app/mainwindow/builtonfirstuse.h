#pragma once
// A component of the main window that is built the first time anything reaches it: most dialogs
// are never opened in a session, and building them all made the window slow to appear. Reached
// like a guarded pointer (->, *, conversion to the pointer, data()), it is never null while its
// owner lives: the first use builds it. Once built it is not built again; after it has gone (its
// owner deletes it) it reads as null, like a QPointer.

#include <QtCore/QObject>
#include <QtCore/QPointer>

#include <functional>
#include <utility>

namespace QVornaMainWindow {

template <typename T> class BuiltOnFirstUse {
public:
  BuiltOnFirstUse() = default;
  BuiltOnFirstUse(const BuiltOnFirstUse&) = delete;
  BuiltOnFirstUse& operator=(const BuiltOnFirstUse&) = delete;

  // How the component is built; make returns the new object (a T or a class derived from it).
  template <typename Make> void setBuilder(Make make) {
    builder = [make = std::move(make)]() -> std::pair<T*, QObject*> {
      T* object = make();
      return {object, object};
    };
  }
  // From now on nothing is built any more (the owner is going).
  void stopBuilding() { builder = nullptr; }

  // The component, built now where it is not yet.
  T* get() const {
    if (!everBuilt && builder && !building) {
      building = true;
      const auto [object, asObject] = builder();
      building = false;
      raw = object;
      guard = asObject;
      everBuilt = true;
    }
    return guard ? raw : nullptr;
  }
  // The component where it has been built, else null: for teardown and for checks that must not
  // build it.
  T* ifBuilt() const { return guard ? raw : nullptr; }

  T* data() const { return get(); }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  operator T*() const { return get(); }

private:
  std::function<std::pair<T*, QObject*>()> builder;
  mutable T* raw = nullptr;
  mutable QPointer<QObject> guard;
  mutable bool everBuilt = false;
  mutable bool building = false;
};

} // namespace QVornaMainWindow
