#pragma once

#include <string>

// Static methods of the game's activity ("kr/co/quenvale/tumbleroo/base/GameActivity"),
// logged under "GameActivity". When the activity lacks a method the call is
// skipped and the function answers "" (or nothing).

std::string GAGetStore();
std::string GAGetAppId();
std::string GAGetCmsId();
std::string GAGetPackageName();

// The permission request; the answer comes later through NativeBridge.
void showPermissions();
void GARequestSocialWarn();
void GACheckEligibleAllContents();

std::string GAMigrateData();

void GAInitAd();
void GAShowAd();
void GALoadInterstitialAd();
void GAHideAd();
void GASetADAlignment(int alignment);
void GAShowInterstitialAd(int value);

// Stores "send_invitation" = true in the key-value store (flushed) once the
// call was made without a Java exception.
void GASendInvitationWithSMS(const char* text);
