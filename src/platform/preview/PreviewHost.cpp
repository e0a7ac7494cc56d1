/*
 * Defines the interface's virtual destructor out of line.
 */
#include "platform/preview/PreviewHost.h"

PreviewHost::~PreviewHost() = default;
