package kr.co.quenvale.tumbleroo.desktop;

import java.util.HashMap;
import java.util.HashSet;
import java.util.Map;
import java.util.Set;

/**
 * Ads and the offer wall on the desktop. Ads load only while they are on (off
 * unless the identity values or a test turn them on); a shown interstitial or
 * rewarded ad is used up. Offer-wall points are held here and spent on
 * "point2dia". What a shown ad reports can be scripted per kind: it starts
 * and (interstitials and rewarded ads) closes, it only starts, or it never
 * starts.
 */
public final class Ads {
    /** What a shown ad of a kind reports. */
    public enum Script { START_AND_CLOSE, START_ONLY, NEVER_START }

    private boolean on;
    private final Map<String, Script> scripts = new HashMap<>();
    private final Set<String> loaded = new HashSet<>();
    private int points;
    private String rewardType = "reward";
    private double rewardAmount = 1;

    Ads(Identity identity) {
        on = identity.flag("adsOn");
        try {
            points = Math.max(0, Integer.parseInt(identity.get("offerWallPoints", "0").trim()));
        } catch (NumberFormatException e) {
            points = 0;
        }
    }

    public synchronized void setOn(boolean on) {
        this.on = on;
        if (!on) loaded.clear();
    }

    /** Loads an ad of the kind; false while ads are off. */
    public synchronized boolean load(String kind) {
        if (!on || kind == null) return false;
        loaded.add(kind);
        return true;
    }

    public synchronized boolean isLoaded(String kind) {
        return kind != null && loaded.contains(kind);
    }

    /** Takes a loaded ad to show; the banner stays loaded. */
    public synchronized boolean take(String kind) {
        if (!isLoaded(kind)) return false;
        if (!kind.equals("banner")) loaded.remove(kind);
        return true;
    }

    /** Null goes back to starting and closing. */
    public synchronized void script(String kind, Script script) {
        if (kind == null) return;
        if (script == null || script == Script.START_AND_CLOSE)
            scripts.remove(kind);
        else
            scripts.put(kind, script);
    }

    public synchronized Script scriptFor(String kind) {
        Script script = kind == null ? null : scripts.get(kind);
        return script == null ? Script.START_AND_CLOSE : script;
    }

    public synchronized void setReward(String type, double amount) {
        rewardType = type;
        rewardAmount = amount;
    }

    public synchronized String rewardType() {
        return rewardType;
    }

    public synchronized double rewardAmount() {
        return rewardAmount;
    }

    public synchronized int points() {
        return points;
    }

    public synchronized void setPoints(int points) {
        this.points = points;
    }

    /** Spends points on an item: only "point2dia", more than 0 and no more than held. */
    public synchronized boolean spend(int amount, String item) {
        if (!"point2dia".equals(item) || amount <= 0 || amount > points) return false;
        points -= amount;
        return true;
    }
}
