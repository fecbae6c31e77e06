package kr.co.quenvale.tumbleroo.desktop;

import java.util.ArrayDeque;
import java.util.Deque;

/** The coupon page on the desktop: the results tests script, one per page shown. */
public final class CouponPage {
    /** What the page answers when a coupon is entered. */
    public static final class Result {
        public final boolean ok;
        public final String message;

        public Result(boolean ok, String message) {
            this.ok = ok;
            this.message = message;
        }
    }

    private final Deque<Result> scripted = new ArrayDeque<>();

    public synchronized void script(Result result) {
        scripted.add(result);
    }

    /** The next scripted result, or null: the player closed the page without a coupon. */
    public synchronized Result next() {
        return scripted.poll();
    }
}
