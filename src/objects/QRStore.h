#pragma once

#include "core/EventDispatcher.h"

// The scanned code store (its list and file come with the code list).
class QRStore : public EventDispatcher
{
    Q_OBJECT

public:
    explicit QRStore(QObject *parent = nullptr);
};
