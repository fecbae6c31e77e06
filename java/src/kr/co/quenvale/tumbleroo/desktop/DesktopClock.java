package kr.co.quenvale.tumbleroo.desktop;

import java.time.DateTimeException;
import java.time.Instant;
import java.time.LocalDateTime;
import java.time.ZoneId;

/**
 * The clock the utilities answer from: the system's time in a settable zone, or
 * a fixed "now" that only advance() moves. Time strings are 14 digits of local
 * time; arithmetic counts real seconds in the zone, so across a daylight-saving
 * change an hour is still 3600 s. Malformed input gives "" or 0, never throws.
 */
public final class DesktopClock {
    private ZoneId zone = ZoneId.systemDefault();
    private Instant fixed;

    public synchronized void setZone(ZoneId zone) {
        this.zone = zone;
    }

    public synchronized ZoneId zone() {
        return zone;
    }

    /** Fixes "now" at a 14-digit local time in the current zone; false when malformed. */
    public synchronized boolean setNow(String time) {
        Instant at = parse(time);
        if (at == null) return false;
        fixed = at;
        return true;
    }

    public synchronized void useSystemTime() {
        fixed = null;
    }

    public synchronized void advance(long seconds) {
        if (fixed != null) fixed = fixed.plusSeconds(seconds);
    }

    public synchronized Instant now() {
        return fixed != null ? fixed : Instant.now();
    }

    public synchronized int offsetSeconds() {
        return zone.getRules().getOffset(now()).getTotalSeconds();
    }

    public synchronized String localTimeWithDelta(int seconds) {
        return format(now().plusSeconds(seconds));
    }

    public synchronized String timeWithDelta(String time, int seconds) {
        Instant at = parse(time);
        return at == null ? "" : format(at.plusSeconds(seconds));
    }

    public synchronized String fromEpochSeconds(double seconds) {
        if (Double.isNaN(seconds) || Double.isInfinite(seconds) || Math.abs(seconds) > 1e15) return "";
        return format(Instant.ofEpochSecond((long) Math.floor(seconds)));
    }

    /** Signed seconds from the first time to the second, clamped to int; 0 when either is malformed. */
    public synchronized int elapsedSeconds(String from, String to) {
        Instant a = parse(from);
        Instant b = parse(to);
        if (a == null || b == null) return 0;
        long d = b.getEpochSecond() - a.getEpochSecond();
        return (int) Math.max(Integer.MIN_VALUE, Math.min(Integer.MAX_VALUE, d));
    }

    public synchronized double epochSeconds() {
        return now().toEpochMilli() / 1000.0;
    }

    private Instant parse(String time) {
        if (time == null || time.length() != 14) return null;
        for (int i = 0; i < 14; ++i) {
            char c = time.charAt(i);
            if (c < '0' || c > '9') return null;
        }
        try {
            LocalDateTime local = LocalDateTime.of(num(time, 0, 4), num(time, 4, 6), num(time, 6, 8),
                    num(time, 8, 10), num(time, 10, 12), num(time, 12, 14));
            return local.atZone(zone).toInstant();
        } catch (DateTimeException e) {
            return null;
        }
    }

    private String format(Instant at) {
        try {
            LocalDateTime t = LocalDateTime.ofInstant(at, zone);
            if (t.getYear() < 0 || t.getYear() > 9999) return "";
            return String.format("%04d%02d%02d%02d%02d%02d", t.getYear(), t.getMonthValue(), t.getDayOfMonth(),
                    t.getHour(), t.getMinute(), t.getSecond());
        } catch (DateTimeException e) {
            return "";
        }
    }

    private static int num(String s, int from, int to) {
        return Integer.parseInt(s.substring(from, to));
    }
}
