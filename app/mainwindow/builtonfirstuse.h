#pragma once
// A component of the main window that is built the first time anything reaches it: most dialogs
// are never opened in a session, and building them all made the window slow to appear. Reached
// like a guarded pointer (->, *, conversion to the pointer, data()), it is never null while its
// owner lives: the first use builds it. Once built it is not built again; after it has gone (its
// owner deletes it) it reads as null, like a QPointer.

#include <QtCore/QObject>
#include <QtCore/QPointer>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace QVornaMainWindow {

template <typename T> class FirstUseLink;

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
  // Runs once the component is built and reachable (its connections, its place in other
  // components): in the order given, right after the builder; at once where it is built already
  // (never where it has gone).
  void whenBuilt(std::function<void(T*)> step) {
    if (!everBuilt) {
      afterBuild.push_back(std::move(step));
      return;
    }
    if (guard)
      step(raw);
  }

  // Whether a use would reach a component (built already or buildable), without building it.
  bool canReach() const { return everBuilt ? !guard.isNull() : builder != nullptr; }

  // The component, built now where it is not yet.
  T* get() const {
    if (!everBuilt && builder && !building) {
      building = true;
      const auto [object, asObject] = builder();
      building = false;
      raw = object;
      guard = asObject;
      everBuilt = true;
      const std::vector<std::function<void(T*)>> steps = std::move(afterBuild);
      afterBuild.clear();
      for (const auto& step : steps)
        if (guard)
          step(raw);
    }
    return guard ? raw : nullptr;
  }
  // The component where it has been built, else null: for teardown and for checks that must not
  // build it.
  T* ifBuilt() const { return guard ? raw : nullptr; }
  // The same as a plain object, for code that finds its widgets by object name and so needs no
  // declaration of the component's class.
  QObject* objectIfBuilt() const { return guard; }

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
  mutable std::vector<std::function<void(T*)>> afterBuild;
  // Links to this component (FirstUseLink) hold it weakly: they read as null once it has gone.
  template <typename> friend class FirstUseLink;
  std::shared_ptr<const BuiltOnFirstUse*> self = std::make_shared<const BuiltOnFirstUse*>(this);
};

// Another component's guarded pointer to a component that may be built on first use: like
// QPointer, but where it was given the BuiltOnFirstUse itself, the first use through it builds
// the component. Giving it the link does not build anything; it reads as null (isNull) only where
// it reaches nothing.
template <typename T> class FirstUseLink {
public:
  FirstUseLink() = default;
  FirstUseLink(T* object) : plain(object) {}
  FirstUseLink(const BuiltOnFirstUse<T>& component) : source(component.self) {}
  FirstUseLink& operator=(T* object) {
    source.reset();
    plain = object;
    return *this;
  }
  FirstUseLink& operator=(const BuiltOnFirstUse<T>& component) {
    source = component.self;
    plain = nullptr;
    return *this;
  }

  T* data() const {
    if (const auto component = source.lock())
      return (*component)->get();
    return plain.data();
  }
  T* operator->() const { return data(); }
  T& operator*() const { return *data(); }
  operator T*() const { return data(); }
  // Reaches nothing (none given, or it has gone); never builds.
  bool isNull() const {
    if (const auto component = source.lock())
      return !(*component)->canReach();
    return plain.isNull();
  }
  // The component where it exists already, else null; never builds.
  T* ifBuilt() const {
    if (const auto component = source.lock())
      return (*component)->ifBuilt();
    return plain.data();
  }

private:
  std::weak_ptr<const BuiltOnFirstUse<T>*> source;
  QPointer<T> plain;
};

} // namespace QVornaMainWindow
