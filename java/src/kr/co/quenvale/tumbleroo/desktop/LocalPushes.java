package kr.co.quenvale.tumbleroo.desktop;

import java.util.ArrayList;
import java.util.LinkedHashMap;
import java.util.List;
import java.util.Map;

/** The schedule of local notifications by id; the desktop shows none of them. */
public final class LocalPushes {
    private final Map<String, String[]> schedule = new LinkedHashMap<>();

    public synchronized void add(String id, String fireDate, String message, int option, String param4) {
        schedule.put(id, new String[] {fireDate, message, Integer.toString(option), param4});
    }

    public synchronized void remove(String id) {
        schedule.remove(id);
    }

    public synchronized void clear() {
        schedule.clear();
    }

    public synchronized List<String> ids() {
        return new ArrayList<>(schedule.keySet());
    }
}
