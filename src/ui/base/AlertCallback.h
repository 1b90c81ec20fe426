#pragma once

#include <QString>

#include <functional>

// What an alert hands the label of the button that closed it; the pop-up layer and the context
// screens and dialogs are handed both speak it.
using AlertCallback = std::function<void(const QString &label)>;
