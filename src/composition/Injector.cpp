/*
 * Matches objects that need services with the objects bound for them. Inject looks up each
 * declared field in one of two registries, with or without id, and records a pending entry for
 * each field it cannot fill. Bind adds an object, retries the pending entries and then calls
 * OnReady on the objects that became complete. Pending entries, the ready queue and both
 * registries are shared by all calls, and OnReady may call back in, so the order of steps inside
 * Bind matters.
 */
#include "src/composition/Injector.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace Rollshot::Composition {

// ---- Registry --------------------------------------------------------------------------------

void Injector::Registry::Add(const ObjectRef& obj) {
    // Duplicates are judged by address within one type, so the same object may also be bound under
    // another type, such as an interface.
    auto& list = _map[obj.Type()];
    for (const ObjectRef& bound : list) {
        if (bound.Address() == obj.Address()) {
            throw InjectionException("Object " + obj.Type().Name() +
                                     " already registered in injector");
        }
    }
    list.push_back(obj);
}

void Injector::Registry::Remove(const ObjectRef& obj) {
    auto it = _map.find(obj.Type());
    if (it == _map.end()) {
        return;
    }
    auto& list = it->second;
    auto found = std::find_if(list.begin(), list.end(),
                              [&](const ObjectRef& b) { return b.Address() == obj.Address(); });
    if (found == list.end()) {
        return;
    }
    list.erase(found);
    // Emptied lists are removed, so a type present in the map has at least one object.
    if (list.empty()) {
        _map.erase(it);
    }
}

const ObjectRef* Injector::Registry::Get(Engine::TypeKey type) const {
    auto it = _map.find(type);
    if (it == _map.end()) {
        return nullptr;
    }
    // Objects destroyed without being unbound are skipped: nothing gets a dangling pointer.
    const ObjectRef* first = nullptr;
    int count = 0;
    // With three objects bound and the first one destroyed, first ends as the second object and
    // count as 2, so the warning is logged and the second is returned.
    for (const ObjectRef& bound : it->second) {
        if (bound.Exists()) {
            first = first ? first : &bound;
            ++count;
        }
    }
    if (count > 1) {
        Engine::Log::Warning(
            "More than one object of type {} found in injector, return first element", type.Name());
    }
    return first;
}

bool Injector::Registry::Contains(const ObjectRef& obj) const {
    auto it = _map.find(obj.Type());
    return it != _map.end() &&
           std::any_of(it->second.begin(), it->second.end(),
                       [&](const ObjectRef& b) { return b.Address() == obj.Address(); });
}

// ---- IdRegistry ------------------------------------------------------------------------------

void Injector::IdRegistry::Add(const ObjectRef& obj, const std::string& id) {
    // Here the id must be unique within the type, not the object: one object may be bound under
    // several ids.
    auto& inner = _map[obj.Type()];
    for (const auto& [boundId, bound] : inner) {
        if (boundId == id) {
            throw InjectionException("Object " + obj.Type().Name() + " with id " + id +
                                     " already registered in injector");
        }
    }
    inner.emplace_back(id, obj);
}

void Injector::IdRegistry::Remove(const ObjectRef& obj) {
    auto it = _map.find(obj.Type());
    if (it == _map.end()) {
        return;
    }
    auto& inner = it->second;
    // Only the first id under which it is bound.
    auto found = std::find_if(inner.begin(), inner.end(), [&](const auto& entry) {
        return entry.second.Address() == obj.Address();
    });
    if (found == inner.end()) {
        return;
    }
    inner.erase(found);
    if (inner.empty()) {
        _map.erase(it);
    }
}

const ObjectRef* Injector::IdRegistry::Get(Engine::TypeKey type, const std::string& id) const {
    auto it = _map.find(type);
    if (it == _map.end()) {
        return nullptr;
    }
    for (const auto& [boundId, bound] : it->second) {
        if (boundId == id) {
            // An id appears once per type, so the search ends here even when the object is gone.
            return bound.Exists() ? &bound : nullptr;
        }
    }
    return nullptr;
}

bool Injector::IdRegistry::Contains(const ObjectRef& obj) const {
    auto it = _map.find(obj.Type());
    return it != _map.end() &&
           std::any_of(it->second.begin(), it->second.end(),
                       [&](const auto& entry) { return entry.second.Address() == obj.Address(); });
}

// ---- Injector --------------------------------------------------------------------------------

Injector::Injector()
    : _warningPendingInjectionMessage("Class {0} is missing injection of type {1}") {}

const ObjectRef* Injector::Lookup(Engine::TypeKey type, const std::string& id) const {
    // An empty id means "no id", so the two registries never answer for each other.
    return id.empty() ? _registry.Get(type) : _idRegistry.Get(type, id);
}

bool Injector::Resolve(const ObjectRef& obj, const InjectFieldInfo& info) const {
    const ObjectRef* found = Lookup(info.FieldInfo.FieldType, info.InjectAttribute.Id);
    if (!found) {
        return false;
    }
    // The found object was bound under exactly the field's type, so its Address() is already the
    // pointer that the setter casts back to that type. The target goes in as its run-time class,
    // which is what the setter expects.
    info.FieldInfo.SetValue(obj.ClassAddress(), found->Address());
    return true;
}

bool Injector::TryResolveField(const ObjectRef& obj, const InjectFieldInfo& info) {
    if (Resolve(obj, info)) {
        return true;
    }
    // The entry keeps a pointer to the field info, which stays valid because the type cache never
    // moves or drops its lists. Injecting the same object again while it waits finds the equal
    // entry and adds no second one.
    PendingInjection entry{obj, &info};
    if (std::find(_pendingInjections.begin(), _pendingInjections.end(), entry) ==
        _pendingInjections.end()) {
        _pendingInjections.push_back(std::move(entry));
    }
    return false;
}

bool Injector::HasPendingInjection(const ObjectRef& obj) const {
    return std::any_of(_pendingInjections.begin(), _pendingInjections.end(),
                       [&](const PendingInjection& p) { return p.Obj.SameObject(obj); });
}

void Injector::DropDeadPending() {
    std::erase_if(_pendingInjections, [](const PendingInjection& p) { return !p.Obj.Alive(); });
}

void Injector::Inject(const ObjectRef& obj) {
    if (obj.IsNull()) {
        throw std::invalid_argument("Cannot inject a null " + obj.Type().Name());
    }
    ObjectRef self = obj.AsClass();
    // Dead entries go first, so they are neither kept nor compared with the new object.
    DropDeadPending();
    for (const InjectFieldInfo& info : _injectTypeCache.GetInjectFieldInfos(self.Class())) {
        TryResolveField(self, info);
    }
    // Any field still waiting, even from an earlier Inject, postpones OnReady to the Bind that
    // fills the last one.
    if (HasPendingInjection(self)) {
        return;
    }
    if (IInjectionReady* ready = self.Ready()) {
        ready->OnReady();
    }
}

void Injector::Bind(const ObjectRef& obj, const std::string& id) {
    if (obj.IsNull()) {
        throw std::invalid_argument("Cannot bind a null " + obj.Type().Name());
    }
    if (id.empty()) {
        _registry.Add(obj);
    } else {
        _idRegistry.Add(obj, id);
    }
    DropDeadPending();
    // Most recently recorded first; every entry is retried, whatever it asks for.
    for (size_t i = _pendingInjections.size(); i-- > 0;) {
        // Walking backwards makes erasing safe: with entries 0 to 3, erasing 2 moves 3 into its
        // place, and the next index, 1, is untouched.
        const PendingInjection& entry = _pendingInjections[i];
        if (!Resolve(entry.Obj, *entry.InjectFieldInfo)) {
            continue;
        }
        // Copied before the erase, which would leave the entry reference invalid.
        ObjectRef waiting = entry.Obj;
        _pendingInjections.erase(_pendingInjections.begin() + static_cast<std::ptrdiff_t>(i));
        // An object missing two fields is queued only when the second is filled, so it enters the
        // queue once. OnReady is not called inside this loop because it may bind or inject and so
        // change the list being walked.
        if (!HasPendingInjection(waiting) && waiting.Ready()) {
            _resolvedQueue.push_back(std::move(waiting));
        }
    }
    // Shared with nested Binds made by OnReady: whichever runs drains it.
    while (!_resolvedQueue.empty()) {
        // Taken off the queue before OnReady runs, so a nested Bind that drains the queue cannot
        // notify the same object twice.
        ObjectRef ready = std::move(_resolvedQueue.front());
        _resolvedQueue.pop_front();
        // An OnReady that ran earlier may have destroyed this object.
        if (ready.Alive()) {
            ready.Ready()->OnReady();
        }
    }
}

void Injector::Unbind(const ObjectRef& obj) {
    // One call removes one binding, the one without id first. An object bound under this type both
    // plainly and with an id needs two calls.
    if (_registry.Contains(obj)) {
        _registry.Remove(obj);
    } else if (_idRegistry.Contains(obj)) {
        _idRegistry.Remove(obj);
    } else {
        throw InjectionException("Object of type " + obj.Class().Name() +
                                 " was not registered for injection");
    }
    // Runs after the removal, so OnUnbind already sees the injector without this binding.
    NotifyUnbind(obj);
}

void Injector::NotifyUnbind(const ObjectRef& obj) {
    // Exists rather than Alive: an object flagged for destruction is still told, while one whose
    // memory is gone is not touched.
    if (IUnbind* unbind = obj.Unbinder(); unbind && obj.Exists()) {
        unbind->OnUnbind();
    }
}

bool Injector::HasResolvedAll() {
    DropDeadPending();
    for (const PendingInjection& p : _pendingInjections) {
        // The message is a member, not a compile-time constant, so fmt needs it wrapped in
        // fmt::runtime. An object missing two fields gives two lines.
        Engine::Log::Write(
            Engine::LogLevel::Error,
            fmt::format(fmt::runtime(_warningPendingInjectionMessage), p.Obj.Class().Name(),
                        p.InjectFieldInfo->FieldInfo.FieldType.Name()));
    }
    return _pendingInjections.empty();
}

}  // namespace Rollshot::Composition
