package kr.co.quenvale.tumbleroo.desktop;

import java.io.File;
import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.util.ArrayList;
import java.util.List;
import java.util.Locale;

/**
 * The desktop launcher: stands where the phone's activity stands. It loads the
 * library, starts it on its own rendering thread, runs the frame loop at 60 Hz
 * (queued Java callbacks first, then the native frame) and delivers the pause,
 * resume, touches and keys of its options and script. It draws headless, or
 * in a window with --window when a display exists; it can save screenshots and
 * provoke the loss of the GL context. See host/README.md for the options and
 * the script format.
 */
public final class Launcher {
    private static final long FRAME_NANOS = 1_000_000_000L / 60;

    /** One scripted event at a frame number. */
    static final class Event {
        final int frame;
        final String kind;
        final int id;
        final float x;
        final float y;
        /** A message-box answer's text and tag (null: any box). */
        final String text;
        final Integer tag;

        Event(int frame, String kind, int id, float x, float y) {
            this(frame, kind, id, x, y, null, null);
        }

        Event(int frame, String kind, int id, float x, float y, String text, Integer tag) {
            this.frame = frame;
            this.kind = kind;
            this.id = id;
            this.x = x;
            this.y = y;
            this.text = text;
            this.tag = tag;
        }
    }

    /** Frames to run; -1: until the window is closed. */
    private int frames = 600;
    private boolean framesGiven = false;
    private boolean window = false;
    private boolean demo = false;
    /** Every frame advances the game by one sixtieth of a second, not by the time it took. */
    private boolean fixedStep = false;
    private String screenshot = null;
    private int screenshotFrame = -1;
    private int width = 1136;
    private int height = 640;
    private String env = "{}";
    /** A fixed "now" for the run (14 digits of local time), or null for the system's time. */
    private String clock;
    private File content = new File("content");
    private File writable = Desktop.defaultWritableDir();
    private final List<Event> events = new ArrayList<>();

    public static void main(String[] args) {
        Launcher launcher = new Launcher();
        String error = launcher.parse(args);
        if (error != null) {
            System.err.println("launcher: " + error);
            System.err.println("usage: Launcher [--frames N] [--size WxH] [--script FILE] [--at \"FRAME COMMAND\"]"
                    + " [--content DIR] [--writable DIR] [--env JSON] [--clock YYYYMMDDhhmmss] [--fixed-step] [--window] [--demo]"
                    + " [--screenshot FILE [--at-frame N]]");
            System.exit(2);
        }
        System.exit(launcher.run());
    }

    String parse(String[] args) {
        try {
            for (int i = 0; i < args.length; ++i) {
                String a = args[i];
                if (a.equals("--help")) return "options";
                if (a.equals("--window")) {
                    window = true;
                    continue;
                }
                if (a.equals("--demo")) {
                    demo = true;
                    continue;
                }
                if (a.equals("--fixed-step")) {
                    fixedStep = true;
                    continue;
                }
                if (i + 1 >= args.length) return "missing value for " + a;
                String v = args[++i];
                switch (a) {
                    case "--frames":
                        frames = Integer.parseInt(v);
                        if (frames < 0) return "--frames must be 0 or more";
                        framesGiven = true;
                        break;
                    case "--size": {
                        String[] wh = v.toLowerCase(Locale.ROOT).split("x");
                        if (wh.length != 2) return "--size takes WIDTHxHEIGHT";
                        width = Integer.parseInt(wh[0]);
                        height = Integer.parseInt(wh[1]);
                        if (width <= 0 || height <= 0) return "--size must be positive";
                        break;
                    }
                    case "--script": {
                        List<String> lines = Files.readAllLines(new File(v).toPath(), StandardCharsets.UTF_8);
                        for (int n = 0; n < lines.size(); ++n) {
                            String err = addEvent(lines.get(n));
                            if (err != null) return v + ":" + (n + 1) + ": " + err;
                        }
                        break;
                    }
                    case "--at": {
                        String err = addEvent(v);
                        if (err != null) return "--at: " + err;
                        break;
                    }
                    case "--content":
                        content = new File(v);
                        break;
                    case "--writable":
                        writable = new File(v);
                        break;
                    case "--env":
                        env = v;
                        break;
                    case "--clock":
                        if (!v.matches("[0-9]{14}")) return "--clock takes YYYYMMDDhhmmss";
                        clock = v;
                        break;
                    case "--screenshot":
                        screenshot = new File(v).getAbsolutePath();
                        break;
                    case "--at-frame":
                        screenshotFrame = Integer.parseInt(v);
                        if (screenshotFrame < 0) return "--at-frame must be 0 or more";
                        break;
                    default:
                        return "unknown option " + a;
                }
            }
        } catch (NumberFormatException e) {
            return "not a number: " + e.getMessage();
        } catch (IOException e) {
            return "cannot read script: " + e.getMessage();
        }
        // A window without a frame count runs until it is closed.
        if (window && !framesGiven) frames = -1;
        if (screenshotFrame >= 0 && screenshot == null) return "--at-frame needs --screenshot";
        if (screenshot != null) {
            if (screenshotFrame < 0) {
                if (frames <= 0) return "--screenshot needs --at-frame here";
                screenshotFrame = frames - 1;
            }
            events.add(new Event(screenshotFrame, "screenshot", 0, 0, 0, screenshot, null));
        }
        return null;
    }

    /** Parses "FRAME COMMAND [ARGS]"; blank lines and "#" comments are skipped. */
    String addEvent(String line) {
        int hash = line.indexOf('#');
        if (hash >= 0) line = line.substring(0, hash);
        line = line.trim();
        if (line.isEmpty()) return null;
        String[] p = line.split("\\s+");
        if (p.length < 2) return "expected FRAME COMMAND";
        int frame = Integer.parseInt(p[0]);
        if (frame < 0) return "negative frame";
        String kind = p[1];
        switch (kind) {
            case "pause":
            case "resume":
            case "back":
            case "menu":
            case "quit":
            case "lose-context":
                if (p.length != 2) return kind + " takes no arguments";
                events.add(new Event(frame, kind, 0, 0, 0));
                return null;
            case "screenshot":
                if (p.length != 3) return "screenshot takes FILE";
                events.add(new Event(frame, kind, 0, 0, 0, new File(p[2]).getAbsolutePath(), null));
                return null;
            case "tap":
                if (p.length != 4) return "tap takes X Y";
                events.add(new Event(frame, "down", 0, Float.parseFloat(p[2]), Float.parseFloat(p[3])));
                events.add(new Event(frame + 1, "up", 0, Float.parseFloat(p[2]), Float.parseFloat(p[3])));
                return null;
            case "down":
            case "move":
            case "up":
            case "cancel":
                if (p.length != 5) return kind + " takes ID X Y";
                events.add(new Event(frame, kind, Integer.parseInt(p[2]), Float.parseFloat(p[3]),
                        Float.parseFloat(p[4])));
                return null;
            case "msgbox":
                return addMsgBoxAnswer(frame, line);
            case "type": {
                String rest = line.replaceFirst("^\\S+\\s+type\\s*", "");
                if (!rest.startsWith("\"") || rest.indexOf('"', 1) != rest.length() - 1)
                    return "type takes \"TEXT\"";
                events.add(new Event(frame, "type", 0, 0, 0, rest.substring(1, rest.length() - 1), null));
                return null;
            }
            default:
                return "unknown command " + kind;
        }
    }

    /** "FRAME msgbox BUTTON ["TEXT"] [TAG]": the next message-box answer from that frame on. */
    private String addMsgBoxAnswer(int frame, String line) {
        String rest = line.replaceFirst("^\\S+\\s+msgbox\\s*", "");
        String[] head = rest.split("\\s+", 2);
        if (head[0].isEmpty()) return "msgbox takes BUTTON [\"TEXT\"] [TAG]";
        int button = Integer.parseInt(head[0]);
        rest = head.length > 1 ? head[1].trim() : "";
        String text = "";
        if (rest.startsWith("\"")) {
            int close = rest.indexOf('"', 1);
            if (close < 0) return "msgbox text lacks its closing quote";
            text = rest.substring(1, close);
            rest = rest.substring(close + 1).trim();
        }
        Integer tag = null;
        if (!rest.isEmpty()) {
            if (rest.split("\\s+").length != 1) return "msgbox takes BUTTON [\"TEXT\"] [TAG]";
            tag = Integer.parseInt(rest);
        }
        events.add(new Event(frame, "msgbox", button, 0, 0, text, tag));
        return null;
    }

    int run() {
        Desktop desktop = Desktop.install(writable, content);
        if (clock != null && !desktop.clock.setNow(clock)) {
            System.err.println("launcher: --clock " + clock + " is no time in " + desktop.clock.zone());
            return 2;
        }
        GameRenderer renderer = new GameRenderer();
        int[] ran = {0};
        Thread gl = new Thread(() -> ran[0] = loop(desktop, renderer), "GLThread");
        gl.start();
        try {
            gl.join();
        } catch (InterruptedException e) {
            Thread.currentThread().interrupt();
            return 1;
        }
        System.err.println("I/launcher: ran " + ran[0] + " frames");
        return 0;
    }

    private int loop(Desktop desktop, GameRenderer renderer) {
        events.sort((a, b) -> Integer.compare(a.frame, b.frame));
        // The surface exists before the start call, as a phone's does.
        if (!Surface.nativeOpen(width, height, window)) {
            System.err.println("W/launcher: no GL context: drawing nothing");
        }
        boolean windowed = Surface.nativeIsWindow();
        if (demo) Surface.nativeSelectDemo();
        renderer.nativeSetPaths(content.getAbsolutePath(), desktop.writablePath());
        // The engine reads the weekday from its own clock: it must agree.
        if (clock != null) renderer.nativeSetClock((long) Math.floor(desktop.clock.epochSeconds()));
        if (fixedStep) renderer.nativeSetFixedStep(FRAME_NANOS / 1e9f);
        renderer.nativeInit(width, height, env);
        boolean paused = false;
        int next = 0;
        int rendered = 0;
        List<String> shots = new ArrayList<>();
        long deadline = System.nanoTime();
        for (int frame = 0; frames < 0 || frame < frames; ++frame) {
            boolean quit = false;
            if (windowed && !Surface.nativePollEvents()) break;
            while (next < events.size() && events.get(next).frame == frame) {
                Event e = events.get(next++);
                switch (e.kind) {
                    case "pause":
                        if (!paused) renderer.nativeOnPause();
                        paused = true;
                        break;
                    case "resume":
                        if (paused) renderer.nativeOnResume();
                        paused = false;
                        break;
                    case "back":
                        renderer.nativeKeyDown(GameRenderer.KEYCODE_BACK);
                        break;
                    case "menu":
                        renderer.nativeKeyDown(GameRenderer.KEYCODE_MENU);
                        break;
                    case "quit":
                        quit = true;
                        break;
                    case "down":
                        renderer.nativeTouchesBegin(e.id, e.x, e.y);
                        break;
                    case "move":
                        renderer.nativeTouchesMove(e.id, e.x, e.y);
                        break;
                    case "up":
                        renderer.nativeTouchesEnd(e.id, e.x, e.y);
                        break;
                    case "cancel":
                        renderer.nativeTouchesCancel(e.id, e.x, e.y);
                        break;
                    case "lose-context":
                        // The surface comes back with a new context: the second start call.
                        if (Surface.nativeLoseContext()) renderer.nativeInit(width, height, env);
                        break;
                    case "screenshot":
                        shots.add(e.text);
                        break;
                    case "msgbox":
                        desktop.msgBoxes.script(new MessageBoxes.Answer(e.id, e.text, e.tag));
                        break;
                    case "type":
                        renderer.nativeTypeText(e.text);
                        break;
                    default:
                        break;
                }
            }
            if (quit) break;
            // A paused surface draws nothing and runs no queued events, as on a phone.
            if (!paused) {
                desktop.queue.runPending();
                renderer.nativeRender();
                ++rendered;
            }
            // The frame just drawn (the last one drawn while paused).
            for (String shot : shots) Surface.nativeScreenshot(shot);
            shots.clear();
            if (!paused) Surface.nativePresent();
            if (desktop.isTerminateRequested()) break;
            deadline += FRAME_NANOS;
            long wait = deadline - System.nanoTime();
            if (wait > 0) {
                try {
                    Thread.sleep(wait / 1_000_000L, (int) (wait % 1_000_000L));
                } catch (InterruptedException ex) {
                    Thread.currentThread().interrupt();
                    break;
                }
            }
        }
        Surface.nativeClose();
        return rendered;
    }
}
