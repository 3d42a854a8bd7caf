#pragma once
// The shop's product and wallet records over the store's bundle and wallet
// records.
#include "sdk/kestra/VirtualCurrencyRecords.h"
#include "session/shop/VCMRecords.h"
