// The owner of an event handle. The program itself makes no event; the tests
// signal their helper processes with them.
#pragma once

#include "platform/Handle.h"

using EventHandle = UniqueOwner<NullHandleTraits>;
