package kr.co.quenvale.tumbleroo.desktop;

import java.io.File;
import java.io.FileInputStream;
import java.io.IOException;
import java.io.InputStreamReader;
import java.io.Reader;
import java.nio.charset.StandardCharsets;
import java.util.Properties;

/** The app's identity values (store, package, ids, version, country) from the content pack. */
public final class Identity {
    private final Properties values;

    private Identity(Properties values) {
        this.values = values;
    }

    static Identity load(File file) {
        Properties p = new Properties();
        try (Reader in = new InputStreamReader(new FileInputStream(file), StandardCharsets.UTF_8)) {
            p.load(in);
        } catch (IOException | IllegalArgumentException e) {
            Desktop.log('W', "Desktop", "no identity values at " + file + ": " + e.getMessage());
        }
        return new Identity(p);
    }

    public String get(String key) {
        return values.getProperty(key, "");
    }

    public String get(String key, String fallback) {
        return values.getProperty(key, fallback);
    }
}
