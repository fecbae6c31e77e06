package kr.co.quenvale.tumbleroo.desktop;

import java.io.File;
import java.io.FileInputStream;
import java.io.FileOutputStream;
import java.io.IOException;
import java.io.InputStream;
import java.io.OutputStream;
import java.nio.file.Files;
import java.nio.file.StandardCopyOption;
import java.util.Properties;

/**
 * Typed properties kept in one file in the writable directory, loaded once. A
 * missing key, or one stored under another type, answers the default. Every set
 * rewrites the file through a new file renamed over the old one. A file that
 * cannot be read is renamed aside, never overwritten, before the store starts
 * empty.
 */
public final class PropertyStore {
    public static final String FILE_NAME = "QVGameProperty.properties";

    private final File file;
    private final Properties values = new Properties();

    PropertyStore(File file) {
        this.file = file;
        load();
    }

    private void load() {
        if (!file.exists()) return;
        try (InputStream in = new FileInputStream(file)) {
            values.load(in);
        } catch (IOException | IllegalArgumentException e) {
            values.clear();
            File aside = new File(file.getPath() + ".unreadable-" + System.currentTimeMillis());
            boolean moved = file.renameTo(aside);
            Desktop.log('W', "QVGameProperty", "cannot read " + file + " (" + e.getMessage() + "); "
                    + (moved ? "kept it as " + aside : "left it in place") + ", starting empty");
        }
    }

    public synchronized void put(String key, char type, String value) {
        values.setProperty(key, type + ":" + value);
        save();
    }

    /** The stored text of a key of that type, or null. */
    public synchronized String get(String key, char type) {
        String v = values.getProperty(key);
        if (v == null || v.length() < 2 || v.charAt(0) != type || v.charAt(1) != ':') return null;
        return v.substring(2);
    }

    private void save() {
        File tmp = new File(file.getPath() + ".new");
        try {
            try (OutputStream out = new FileOutputStream(tmp)) {
                // The stream form escapes every non-Latin-1 char, so any text round-trips.
                values.store(out, null);
            }
            Files.move(tmp.toPath(), file.toPath(), StandardCopyOption.REPLACE_EXISTING,
                    StandardCopyOption.ATOMIC_MOVE);
        } catch (IOException e) {
            Desktop.log('W', "QVGameProperty", "cannot write " + file + ": " + e.getMessage());
        }
    }
}
