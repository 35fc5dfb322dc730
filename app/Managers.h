#pragma once

#include "core/cSingletonObject.h"

// An empty app-wide object kept across scene loads.
class Managers : public cSingletonObject<Managers> {};
