/*
 * Ties each suite table type the framework uses to the name and version constants that suite<S>()
 * passes to the host's AcquireSuite. Each HDI_CORE_SUITE line expands to one full specialisation
 * of SuiteTraits, whose primary template is only declared, so calling suite<T>() for a type
 * without a line here fails to compile. Files that call suite<S>() include this header so the
 * specialisation is seen before the template is used.
 */
#pragma once
// Which name and version the framework asks the host for, for each suite table type.
#include "platform/core/Suites.h"
#include "platform/sdk/AIArt.h"
#include "platform/sdk/AIDocument.h"
#include "platform/sdk/AILayer.h"
#include "platform/sdk/AIMenu.h"
#include "platform/sdk/AINotifier.h"
#include "platform/sdk/AIPath.h"
#include "platform/sdk/AIPreference.h"
#include "platform/sdk/AIRuntime.h"
#include "platform/sdk/AIURL.h"
#include "platform/sdk/AIUnicodeString.h"
#include "platform/sdk/AIUser.h"
#include "platform/sdk/OSAlert.h"
#include "platform/sdk/OSClock.h"
#include "platform/sdk/OSDebug.h"
#include "platform/sdk/OSFiles.h"
#include "platform/sdk/OSInternet.h"
#include "platform/sdk/OSPicture.h"
#include "platform/sdk/OSWindow.h"
#include "platform/sdk/SPPlugins.h"

// Adding a suite takes one more line of this form, with its SDK header included above; the lines
// are independent, so their order does not matter.
HDI_CORE_SUITE(SPPluginsSuite, kSPPluginsSuite, kSPPluginsSuiteVersion);
HDI_CORE_SUITE(AIUnicodeStringSuite, kAIUnicodeStringSuite, kAIUnicodeStringSuiteVersion);
HDI_CORE_SUITE(AIUserSuite, kAIUserSuite, kAIUserSuiteVersion);
HDI_CORE_SUITE(AIMenuSuite, kAIMenuSuite, kAIMenuSuiteVersion);
HDI_CORE_SUITE(AINotifierSuite, kAINotifierSuite, kAINotifierSuiteVersion);
HDI_CORE_SUITE(AIDocumentSuite, kAIDocumentSuite, kAIDocumentSuiteVersion);
HDI_CORE_SUITE(AILayerSuite, kAILayerSuite, kAILayerSuiteVersion);
HDI_CORE_SUITE(AIArtSuite, kAIArtSuite, kAIArtSuiteVersion);
HDI_CORE_SUITE(AIPathSuite, kAIPathSuite, kAIPathSuiteVersion);
HDI_CORE_SUITE(AIPreferenceSuite, kAIPreferenceSuite, kAIPreferenceSuiteVersion);
HDI_CORE_SUITE(AIRuntimeSuite, kAIRuntimeSuite, kAIRuntimeSuiteVersion);
HDI_CORE_SUITE(OSAlertSuite, kOSAlertSuite, kOSAlertSuiteVersion);
HDI_CORE_SUITE(OSDebugSuite, kOSDebugSuite, kOSDebugSuiteVersion);
HDI_CORE_SUITE(OSFilesSuite, kOSFilesSuite, kOSFilesSuiteVersion);
HDI_CORE_SUITE(OSPictureSuite, kOSPictureSuite, kOSPictureSuiteVersion);
HDI_CORE_SUITE(OSWindowSuite, kOSWindowSuite, kOSWindowSuiteVersion);
HDI_CORE_SUITE(OSInternetSuite, kOSInternetSuite, kOSInternetSuiteVersion);
HDI_CORE_SUITE(AIURLSuite, kAIURLSuite, kAIURLSuiteVersion);
HDI_CORE_SUITE(OSClockSuite, kOSClockSuite, kOSClockSuiteVersion);
