/*
 * Hands the parent to EventDispatcher; subclasses supply the push handling.
 */
#include "platform/PushService.h"

PushService::PushService(QObject *parent)
    : EventDispatcher(parent)
{
}
