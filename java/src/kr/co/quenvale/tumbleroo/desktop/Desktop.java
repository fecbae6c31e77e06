package kr.co.quenvale.tumbleroo.desktop;

import java.io.File;
import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.util.HashMap;
import java.util.HashSet;
import java.util.Map;
import java.util.Set;

/**
 * The desktop services behind the Java stand-ins: clock, property store,
 * content patcher, identity values, writable directory, the callback queue,
 * the call log, and the message boxes, web log, downloads, player server,
 * notifications, coupon page and ads. One current instance; the launcher and
 * tests install it.
 */
public final class Desktop {
    private static Desktop current;

    public final File writableDir;
    public final File contentDir;
    public final File patchDir;
    public final DesktopClock clock = new DesktopClock();
    public final Identity identity;
    public final PropertyStore properties;
    public final RenderQueue queue = new RenderQueue();
    public final CallLog calls = new CallLog();
    /** Whether the writable directory held no property file when the services started. */
    public final boolean firstStart;
    public final MessageBoxes msgBoxes = new MessageBoxes();
    public final WebLog webLog;
    public final Downloads downloads = new Downloads(queue);
    public final PlayerServer playerServer;
    public final LocalPushes localPushes = new LocalPushes();
    public final CouponPage coupons = new CouponPage();
    public final Ads ads;

    private volatile int networkState = 2;
    private final Set<Integer> shareTargets = new HashSet<>(java.util.Arrays.asList(1, 2));
    private final Map<String, String> answers = new HashMap<>();
    private volatile boolean terminateRequested;

    private Desktop(File writableDir, File contentDir) {
        this.writableDir = writableDir.getAbsoluteFile();
        this.contentDir = contentDir.getAbsoluteFile();
        if (!this.writableDir.isDirectory() && !this.writableDir.mkdirs())
            log('W', "Desktop", "cannot create the writable directory " + this.writableDir);
        this.identity = Identity.load(new File(this.contentDir, "desktop.properties"));
        this.patchDir = new File(this.contentDir, identity.get("patchFolder", "patch"));
        File propertyFile = new File(this.writableDir, PropertyStore.FILE_NAME);
        this.firstStart = !propertyFile.exists();
        this.properties = new PropertyStore(propertyFile);
        this.webLog = new WebLog(this.writableDir);
        this.playerServer = new PlayerServer(this.writableDir);
        this.ads = new Ads(identity);
    }

    /** The current services; made from the system properties on first use. */
    public static synchronized Desktop get() {
        if (current == null) current = new Desktop(defaultWritableDir(), defaultContentDir());
        return current;
    }

    /** Starts fresh services over these folders (the launcher at start, tests per case). */
    public static synchronized Desktop install(File writableDir, File contentDir) {
        current = new Desktop(writableDir, contentDir);
        return current;
    }

    static File defaultContentDir() {
        return new File(System.getProperty("tumbleroo.content", "content"));
    }

    static File defaultWritableDir() {
        String dir = System.getProperty("tumbleroo.writable");
        if (dir != null) return new File(dir);
        String data = System.getenv("XDG_DATA_HOME");
        if (data == null || data.isEmpty()) data = System.getProperty("user.home") + "/.local/share";
        return new File(data, "tumbleroo");
    }

    /** The writable directory as the engine writes it: absolute, ending in "/". */
    public String writablePath() {
        return writableDir.getPath() + "/";
    }

    /** The game-data text of the content pack, unchanged; "" when it cannot be read. */
    public String listConfig() {
        File file = new File(contentDir, identity.get("gameData", "gamedata.json"));
        try {
            return new String(Files.readAllBytes(file.toPath()), StandardCharsets.UTF_8);
        } catch (IOException e) {
            log('W', "QVGamePatcher", "no game data at " + file);
            return "";
        }
    }

    /**
     * The patch folder's file for a name or URL: only its last path segment
     * counts, so downloaded data cannot name a file outside the folder.
     */
    public File patchFile(String name) {
        if (name == null) return null;
        int cut = Math.max(name.lastIndexOf('/'), name.lastIndexOf('\\'));
        String segment = name.substring(cut + 1);
        if (segment.isEmpty() || segment.equals(".") || segment.equals("..") || segment.indexOf('\0') >= 0)
            return null;
        File file = new File(patchDir, segment);
        return file.isFile() ? file : null;
    }

    public int networkState() {
        return networkState;
    }

    public void setNetworkState(int state) {
        networkState = state;
    }

    public synchronized boolean hasShareTarget(int target) {
        return shareTargets.contains(target);
    }

    public synchronized void setShareTargets(int[] targets) {
        shareTargets.clear();
        for (int t : targets) shareTargets.add(t);
    }

    /** A scripted answer for key ("Class.method"), which may be null; else the fallback. */
    public synchronized String answer(String key, String fallback) {
        return answers.containsKey(key) ? answers.get(key) : fallback;
    }

    /** Whether an answer is scripted for key (a scripted null counts). */
    public synchronized boolean hasAnswer(String key) {
        return answers.containsKey(key);
    }

    public boolean answerFlag(String key, boolean fallback) {
        String a = answer(key, null);
        return a == null ? fallback : Boolean.parseBoolean(a);
    }

    public synchronized void setAnswer(String key, String value) {
        answers.put(key, value);
    }

    public void requestTerminate() {
        terminateRequested = true;
    }

    public boolean isTerminateRequested() {
        return terminateRequested;
    }

    /** The Java side's log lines, in the native log's form. */
    public static void log(char level, String tag, String text) {
        System.err.println(level + "/" + tag + ": " + text);
    }
}
