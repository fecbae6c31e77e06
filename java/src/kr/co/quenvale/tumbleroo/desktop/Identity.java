package kr.co.quenvale.tumbleroo.desktop;

import java.io.File;
import java.io.FileInputStream;
import java.io.IOException;
import java.io.InputStreamReader;
import java.io.Reader;
import java.nio.charset.StandardCharsets;
import java.util.Properties;

/**
 * The app's identity values from the content pack: store, package, ids,
 * version and country, and the desktop settings of the services (player name,
 * installed apps, ads, offer-wall points).
 */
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

    /** A true/false value; false when absent. */
    public boolean flag(String key) {
        return Boolean.parseBoolean(get(key, "false").trim());
    }

    /** Replaces the comma-separated "installedPackages" (the tests' control). */
    public void setInstalledPackages(String packages) {
        values.setProperty("installedPackages", packages == null ? "" : packages);
    }

    /** Whether the package is among the comma-separated "installedPackages". */
    public boolean isInstalled(String pkgName) {
        if (pkgName == null) return false;
        for (String p : get("installedPackages").split(","))
            if (!p.trim().isEmpty() && p.trim().equals(pkgName)) return true;
        return false;
    }
}
