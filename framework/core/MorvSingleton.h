#pragma once

#include <JuceHeader.h>
#include <atomic>

/** The framework's singleton pattern, as a base of the singleton class.

    The instance is created on the first call of getInstance, under a critical section made at
    start-up; afterwards the pointer is read without a lock (an acquire load that pairs with
    the release store of the creating thread, so any thread sees a fully built instance).
    A call made from inside the constructor answers nullptr instead of building a second
    instance. The class also derives from juce::DeletedAtShutdown; when it is deleted the
    pointer is cleared, and a later call makes a new instance.

    @code
    class Translate : public juce::DeletedAtShutdown, public MorvSingleton<Translate> { ... };
    @endcode
*/
template <class SingletonClass>
class MorvSingleton
{
public:
    /** The instance, created on first use; nullptr when called from its own constructor. */
    static SingletonClass* getInstance()
    {
        if (auto* existing = instance.load (std::memory_order_acquire))
            return static_cast<SingletonClass*> (existing);

        const juce::ScopedLock sl (creationLock);
        auto* existing = instance.load (std::memory_order_relaxed);

        if (existing == nullptr && ! creating)
        {
            creating = true;
            auto* made = new SingletonClass();
            creating = false;
            existing = made;
            instance.store (existing, std::memory_order_release);
        }

        return static_cast<SingletonClass*> (existing);
    }

    /** The instance if it exists, without creating one. */
    static SingletonClass* getInstanceWithoutCreating() noexcept
    {
        return static_cast<SingletonClass*> (instance.load (std::memory_order_acquire));
    }

protected:
    MorvSingleton() = default;

    ~MorvSingleton()
    {
        MorvSingleton* self = this;
        instance.compare_exchange_strong (self, nullptr, std::memory_order_acq_rel);
    }

private:
    inline static std::atomic<MorvSingleton*> instance { nullptr };
    inline static juce::CriticalSection creationLock;
    inline static bool creating = false;

    JUCE_DECLARE_NON_COPYABLE (MorvSingleton)
};
