package kr.co.quenvale.tumbleroo.desktop;

import java.io.File;
import java.io.FileInputStream;
import java.io.FileOutputStream;
import java.io.IOException;
import java.io.InputStream;
import java.nio.channels.FileChannel;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.StandardCopyOption;
import java.nio.file.StandardOpenOption;
import java.util.Properties;

/**
 * Typed properties kept in one file in the writable directory, loaded once. A
 * missing key, or one stored under another type, answers the default. Every set
 * rewrites the file through a new file, flushed to the disk, renamed over the
 * old one, and then flushes the folder, so a killed process or a power cut
 * leaves the old file or the new one whole. A file that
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

    /** False when the file could not be written: it then still holds what it held. */
    public synchronized boolean put(String key, char type, String value) {
        values.setProperty(key, type + ":" + value);
        return save();
    }

    /** The stored text of a key of that type, or null. */
    public synchronized String get(String key, char type) {
        String v = values.getProperty(key);
        if (v == null || v.length() < 2 || v.charAt(0) != type || v.charAt(1) != ':') return null;
        return v.substring(2);
    }

    private boolean save() {
        File tmp = new File(file.getPath() + ".new");
        try {
            try (FileOutputStream out = new FileOutputStream(tmp)) {
                // The stream form escapes every non-Latin-1 char, so any text round-trips.
                values.store(out, null);
                out.flush();
                out.getFD().sync();
            }
            Files.move(tmp.toPath(), file.toPath(), StandardCopyOption.REPLACE_EXISTING,
                    StandardCopyOption.ATOMIC_MOVE);
            syncFolder(file.getAbsoluteFile().toPath().getParent());
            return true;
        } catch (IOException e) {
            Desktop.log('W', "QVGameProperty", "cannot write " + file + ": " + e.getMessage());
            if (!tmp.isDirectory()) tmp.delete();
            return false;
        }
    }

    /** The rename lives in the folder: flushed, it survives a power cut. */
    private static void syncFolder(Path folder) throws IOException {
        if (folder == null) return;
        try (FileChannel channel = FileChannel.open(folder, StandardOpenOption.READ)) {
            channel.force(true);
        }
    }
}
