#pragma once
// Calls from the game into the host activity: promotion, ads, language,
// sharing, and the view squeeze the host asks for when it shows a banner.
// The host may lack any of them; a missing method is simply skipped.

class demoClass {
public:
    static void ZelPromotion_ShowMoreButton();
    static void ZelPromotion_HideMoreButton();
    static void ZelPromotion_ShowHomeScreenPopup(bool onMainScreen);
    static void ShowFullScreenAd();
    // The host always receives "10"; the argument is not passed on.
    static void My_LanguageCodeIs(int code);
    // Shares the screenshot the main menu wrote as "Image_Save.png".
    static void Open_Share_Sheet();
    static void getInstance();
    // Squeezes the running scene vertically to the size in `ScalePixels`.
    static void ScaleMyView_Global();
};
