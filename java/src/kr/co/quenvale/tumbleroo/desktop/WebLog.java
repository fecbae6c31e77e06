package kr.co.quenvale.tumbleroo.desktop;

import java.io.File;
import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.StandardOpenOption;
import java.util.ArrayList;
import java.util.Collections;
import java.util.List;

/**
 * The web log on the desktop: pairs collect until an event is sent, which
 * appends one JSON line to a file in the writable directory:
 * {"name": event, "pairs": [[key, value], ...]}, the pairs in order.
 */
public final class WebLog {
    public static final String FILE_NAME = "QVGameWebLog.jsonl";

    private final File file;
    private final List<String[]> pairs = new ArrayList<>();

    WebLog(File writableDir) {
        this.file = new File(writableDir, FILE_NAME);
    }

    public synchronized void add(String key, String value) {
        pairs.add(new String[] {key, value});
    }

    public synchronized void send(String event) {
        StringBuilder line = new StringBuilder("{\"name\":").append(Json.quote(event)).append(",\"pairs\":[");
        for (int i = 0; i < pairs.size(); ++i) {
            if (i > 0) line.append(',');
            line.append('[').append(Json.quote(pairs.get(i)[0])).append(',').append(Json.quote(pairs.get(i)[1]))
                    .append(']');
        }
        line.append("]}\n");
        pairs.clear();
        try {
            Files.write(file.toPath(), line.toString().getBytes(StandardCharsets.UTF_8), StandardOpenOption.CREATE,
                    StandardOpenOption.APPEND);
        } catch (IOException e) {
            Desktop.log('W', "QVGameWebLog", "cannot write " + file + ": " + e.getMessage());
        }
    }

    /** The events written so far, one JSON text each. */
    public synchronized List<String> lines() {
        if (!file.exists()) return Collections.emptyList();
        try {
            return Files.readAllLines(file.toPath(), StandardCharsets.UTF_8);
        } catch (IOException e) {
            return Collections.emptyList();
        }
    }
}
