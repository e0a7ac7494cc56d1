/*
 * Holds the out-of-line virtual destructors of the two dialog interfaces.
 */
#include "platform/dialog/DialogHost.h"

DialogEvents::~DialogEvents() = default;
DialogHost::~DialogHost() = default;
