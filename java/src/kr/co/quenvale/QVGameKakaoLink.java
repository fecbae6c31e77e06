package kr.co.quenvale;

import kr.co.quenvale.tumbleroo.desktop.Desktop;

/**
 * KakaoStory and KakaoTalk on the desktop: neither is installed unless the
 * identity values or a test say so; posts and links are recorded only.
 */
public final class QVGameKakaoLink {
    private QVGameKakaoLink() {}

    private static Desktop enter(String method, Object... args) {
        Desktop d = Desktop.get();
        d.calls.enter("QVGameKakaoLink." + method, args);
        return d;
    }

    public static boolean getIsStoryInstalled() {
        Desktop d = enter("getIsStoryInstalled");
        return d.answerFlag("QVGameKakaoLink.getIsStoryInstalled", d.identity.flag("kakaoStoryInstalled"));
    }

    public static boolean getIsInstalled() {
        Desktop d = enter("getIsInstalled");
        return d.answerFlag("QVGameKakaoLink.getIsInstalled", d.identity.flag("kakaoTalkInstalled"));
    }

    public static void setStoryUrlInfo(String a, String b, String c, String e) {
        enter("setStoryUrlInfo", a, b, c, e);
    }

    public static void openStoryLink(String a, String b) {
        enter("openStoryLink", a, b);
    }

    public static void clearMetaDatas() {
        enter("clearMetaDatas");
    }

    public static void addMetaData(String a, String b, String c, String e) {
        enter("addMetaData", a, b, c, e);
    }

    public static void openAppLink(String a, String b, String c, String e) {
        enter("openAppLink", a, b, c, e);
    }

    public static void openAppLinkWithMsgBox(String a, String b, String c, String e, String box1, String box2,
            String box3, String box4) {
        enter("openAppLinkWithMsgBox", a, b, c, e, box1, box2, box3, box4);
    }

    public static String getAppLaunchData() {
        return enter("getAppLaunchData").answer("QVGameKakaoLink.getAppLaunchData", "");
    }

    public static void clearAppLaunchData() {
        enter("clearAppLaunchData");
    }
}
