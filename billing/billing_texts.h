#pragma once
// The failed-save message and helpers are shared by every payment and charge window.
#include "core/save_failed.h"
