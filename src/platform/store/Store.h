// The persistent stores: profile database, save and preference stores, date-times and clocks.
#pragma once

#include "platform/store/DateTime.h"
#include "platform/store/PrefStore.h"
#include "platform/store/ProfileDatabase.h"
#include "platform/store/SaveStore.h"
#include "platform/store/WallClock.h"
