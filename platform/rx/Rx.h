#pragma once
// Everything of the reactive-streams library: subscriptions, streams and operators, subjects, properties, timers.

#include "platform/rx/Observable.h"
#include "platform/rx/ReactiveProperty.h"
#include "platform/rx/Subject.h"
#include "platform/rx/Subscription.h"
#include "platform/rx/Timers.h"
