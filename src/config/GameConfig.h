#pragma once

// Every link and advertising identifier of the game, in one place. The values are clearly
// fake examples; a release build replaces them here.
namespace tangrelle::config {

inline constexpr const char* STORE_URL_ANDROID = "https://store.example.invalid/apps/tangrelle";
inline constexpr const char* OTHER_APPS_URL = "https://maker.example.invalid/apps";
inline constexpr const char* PRIVACY_URL_JA = "https://maker.example.invalid/privacy/ja";
inline constexpr const char* PRIVACY_URL_EN = "https://maker.example.invalid/privacy/en";
// The game's own page, given with the result's share text. The game has no public page yet:
// empty, the text goes without a link (see ShareLink.h); the page in a browser gives its
// own address instead.
inline constexpr const char* SHARE_URL_JA = "";
inline constexpr const char* SHARE_URL_EN = "";

inline constexpr const char* AD_APP_ID = "example-app-id~0000000000";
inline constexpr const char* AD_BANNER_UNIT = "example-banner/0000000001";
inline constexpr const char* AD_INTERSTITIAL_UNIT = "example-interstitial/0000000002";
inline constexpr const char* AD_REWARDED_UNIT = "example-rewarded/0000000003";

}  // namespace tangrelle::config
