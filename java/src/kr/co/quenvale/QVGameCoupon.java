package kr.co.quenvale;

import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;
import kr.co.quenvale.tumbleroo.desktop.CouponPage;
import kr.co.quenvale.tumbleroo.desktop.Desktop;
import kr.co.quenvale.tumbleroo.desktop.NativeLibrary;

/**
 * The coupon page on the desktop: nothing is shown; the page answers the
 * scripted coupon result, if any, and then closes, a frame each.
 */
public final class QVGameCoupon {
    static {
        NativeLibrary.ensureLoaded();
    }

    private QVGameCoupon() {}

    public static native void onQVGameCouponRegister(boolean ok, String message);

    public static native void onQVGameCouponViewClose();

    /** Recorded as the leading texts, the array's length, then its texts. */
    private static Desktop enter(String method, String[] extras, String... leading) {
        List<Object> args = new ArrayList<>(Arrays.asList((Object[]) leading));
        args.add(extras == null ? null : extras.length);
        if (extras != null) args.addAll(Arrays.asList((Object[]) extras));
        Desktop d = Desktop.get();
        d.calls.enter("QVGameCoupon." + method, args.toArray());
        return d;
    }

    private static void answer(Desktop d) {
        CouponPage.Result r = d.coupons.next();
        if (r != null) d.queue.postAnswer(() -> onQVGameCouponRegister(r.ok, r.message));
        d.queue.postAnswer(QVGameCoupon::onQVGameCouponViewClose);
    }

    public static void showRegisterPage(String first, String[] extras) {
        answer(enter("showRegisterPage", extras, first));
    }

    public static void showRegisterPageWithTimeZone(String first, String timeZone, String[] extras) {
        Desktop.log('D', "QVGameCoupon", "coupon page, time zone " + timeZone + " (closed at once on the desktop)");
        answer(enter("showRegisterPageWithTimeZone", extras, first, timeZone));
    }

    public static void hideRegisterPage() {
        Desktop.get().calls.enter("QVGameCoupon.hideRegisterPage");
    }
}
