/*
 * Keeps one process-wide handler for fatal errors; setting an empty one restores the default,
 * which prints to stderr and aborts.
 */
#include "graphics/GraphicsFatal.h"

#include <cstdio>
#include <cstdlib>

namespace {

void abortWithMessage(const char* message)
{
    std::fprintf(stderr, "%s\n", message);
    std::abort();
}

GraphicsFatalHandler handler = abortWithMessage;

} // namespace

void setGraphicsFatalHandler(GraphicsFatalHandler h) { handler = h ? h : abortWithMessage; }

void graphicsFatalError(const char* message) { handler(message); }
