#pragma once

#include <type_traits>

class AppStateGuard;
class ApplicationWrapper;
class BaseApplication;
class LocaleLang;
class Mirabind;

// One piece of app-wide state under the name the code reads it by (Mirabind::database,
// Mirabind::CACHE_ENABLED, BaseApplication::platformName): anyone reads it like the plain value,
// only the application object writes it (with its base, its entry wrapper and the language
// table for their own facts), and tests only through their AppStateGuard, which puts it back.
template <typename T>
class AppValue
{
public:
    AppValue() = default;
    explicit AppValue(const T &initial)
        : m_value(initial)
    {
    }
    AppValue(const AppValue &) = delete;
    AppValue &operator=(const AppValue &) = delete;

    operator const T &() const { return m_value; }
    const T &get() const { return m_value; }
    // Pointers read through it as through the pointer itself.
    T operator->() const
        requires std::is_pointer_v<T>
    {
        return m_value;
    }

private:
    friend class ::Mirabind;
    friend class ::BaseApplication;
    friend class ::ApplicationWrapper;
    friend class ::LocaleLang;
    friend class ::AppStateGuard;

    AppValue &operator=(const T &value)
    {
        m_value = value;
        return *this;
    }
    T &ref() { return m_value; }

    T m_value{};
};
