package kr.co.quenvale.tumbleroo.desktop;

import java.io.File;
import java.io.FileInputStream;
import java.io.FileOutputStream;
import java.io.IOException;
import java.io.InputStream;
import java.io.OutputStream;
import java.nio.file.Files;
import java.nio.file.StandardCopyOption;
import java.util.HashMap;
import java.util.Map;
import java.util.Properties;
import java.util.TreeMap;

/**
 * The player server on the desktop, kept in one file in the writable
 * directory: whether a player exists, meta values under their namespaced keys
 * ("app id/key") and the shared counters. The session (logged in or not) lives
 * in memory. Access tokens are never stored.
 */
public final class PlayerServer {
    public static final String FILE_NAME = "QVGameIServiceAPI.properties";
    private static final String PLAYER = "player";
    private static final String META = "meta:";
    private static final String COUNTER = "counter:";

    private final File file;
    private final Properties store = new Properties();
    private final Map<String, String> friends = new HashMap<>();
    private boolean loggedIn;

    PlayerServer(File writableDir) {
        this.file = new File(writableDir, FILE_NAME);
        if (file.exists()) {
            try (InputStream in = new FileInputStream(file)) {
                store.load(in);
            } catch (IOException | IllegalArgumentException e) {
                store.clear();
                Desktop.log('W', "QVGameIServiceAPI", "cannot read " + file + "; the server starts empty");
            }
        }
    }

    /** Logs in; true when this made the first player of the store. */
    public synchronized boolean register() {
        boolean created = store.getProperty(PLAYER) == null;
        if (created) {
            store.setProperty(PLAYER, "1");
            save();
        }
        loggedIn = true;
        return created;
    }

    public synchronized boolean isLoggedIn() {
        return loggedIn;
    }

    public synchronized void logout() {
        loggedIn = false;
    }

    public synchronized void set(String key, String value) {
        store.setProperty(META + key, value);
        save();
    }

    public synchronized void clear(String key) {
        if (store.remove(META + key) != null) save();
    }

    /** The stored value of a namespaced key; "" when none. */
    public synchronized String value(String key) {
        return store.getProperty(META + key, "");
    }

    /**
     * A namespaced key as JSON: the app id alone gives every value stored
     * under "app id/", one member each named by the rest of its key; one key
     * gives an object with that member, or {} when nothing is stored.
     */
    public synchronized String get(String key) {
        Map<String, String> members = new TreeMap<>();
        int slash = key.indexOf('/');
        if (slash < 0) {
            String prefix = META + key + "/";
            for (String name : store.stringPropertyNames())
                if (name.startsWith(prefix)) members.put(name.substring(prefix.length()), store.getProperty(name));
        } else {
            String v = store.getProperty(META + key);
            if (v != null) members.put(key.substring(slash + 1), v);
        }
        StringBuilder out = new StringBuilder("{");
        for (Map.Entry<String, String> m : members.entrySet()) {
            if (out.length() > 1) out.append(',');
            out.append(Json.quote(m.getKey())).append(':').append(embed(m.getValue()));
        }
        return out.append('}').toString();
    }

    /** A value that looks like JSON goes in as it stands; anything else as a string. */
    private static String embed(String value) {
        return value.startsWith("{") || value.startsWith("[") ? value : Json.quote(value);
    }

    /** Adds one when asked; the value after it. */
    public synchronized int counter(String key, boolean increase) {
        int value;
        try {
            value = Integer.parseInt(store.getProperty(COUNTER + key, "0"));
        } catch (NumberFormatException e) {
            value = 0;
        }
        if (increase) {
            ++value;
            store.setProperty(COUNTER + key, Integer.toString(value));
            save();
        }
        return value;
    }

    /** A friend's meta object (JSON), answered to a query by Facebook id. */
    public synchronized void seedFriend(String facebookId, String metaJson) {
        friends.put(facebookId, metaJson);
    }

    /** The seeded friends among the comma-separated ids, one member each. */
    public synchronized String friendsMeta(String ids) {
        StringBuilder out = new StringBuilder("{");
        if (ids != null) {
            for (String id : ids.split(",")) {
                String meta = friends.get(id.trim());
                if (meta == null) continue;
                if (out.length() > 1) out.append(',');
                out.append(Json.quote(id.trim())).append(':').append(meta);
            }
        }
        return out.append('}').toString();
    }

    private void save() {
        File tmp = new File(file.getPath() + ".new");
        try {
            try (OutputStream out = new FileOutputStream(tmp)) {
                store.store(out, null);
            }
            Files.move(tmp.toPath(), file.toPath(), StandardCopyOption.REPLACE_EXISTING,
                    StandardCopyOption.ATOMIC_MOVE);
        } catch (IOException e) {
            Desktop.log('W', "QVGameIServiceAPI", "cannot write " + file + ": " + e.getMessage());
        }
    }
}
