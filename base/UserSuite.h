#pragma once
#include "platform/sdk/AIUser.h"

// The host's "AI User Suite" version 10: acquired by the set-up hook before anything
// formats a number, released by the shutdown callback. Null outside that span.
extern const AIUserSuite* userSuite;
