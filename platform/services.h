// Where the game finds its platform services (random, clock, storage, ads ...). The executable
// installs the desktop implementations, a test installs in-memory ones with ScopedService.
#pragma once

#include <stdexcept>
#include <string>
#include <typeinfo>

namespace Kestrune::Platform {

template <class T>
class Service {
public:
    // The installed service; a clear error when none is (the usual mistake: a test that forgot a
    // ScopedService, or a tool that did not install the desktop services).
    static T& Get() {
        if (instance_ == nullptr) {
            throw std::logic_error(std::string("platform service ") + T::kServiceName +
                                   " is not installed: install one (ScopedService in tests, "
                                   "the desktop services in an executable)");
        }
        return *instance_;
    }
    static T* TryGet() { return instance_; }
    // Installs `service` (not owned); returns the previous one.
    static T* Install(T* service) {
        T* previous = instance_;
        instance_ = service;
        return previous;
    }

private:
    static inline T* instance_ = nullptr;
};

// Installs a service for the lifetime of this object and restores the previous one after.
template <class T>
class ScopedService {
public:
    explicit ScopedService(T& service) : previous_(Service<T>::Install(&service)) {}
    ~ScopedService() { Service<T>::Install(previous_); }
    ScopedService(const ScopedService&) = delete;
    ScopedService& operator=(const ScopedService&) = delete;

private:
    T* previous_;
};

}  // namespace Kestrune::Platform
