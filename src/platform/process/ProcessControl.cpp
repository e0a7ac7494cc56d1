#include "platform/process/ProcessControl.h"

NamedLock::~NamedLock() = default;
ProcessControl::~ProcessControl() = default;
