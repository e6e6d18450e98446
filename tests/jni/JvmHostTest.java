import com.easyndk.classes.AndroidNDKHelper;
import com.quillon.stagekit.jni.AndroidJNI;
import org.stagekit.lib.HostCalls;
import org.stagekit.lib.StagekitRenderer;

import java.io.DataInputStream;
import java.io.IOException;
import java.io.InputStream;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.time.LocalDate;
import java.util.ArrayList;
import java.util.Comparator;
import java.util.List;
import java.util.regex.Matcher;
import java.util.regex.Pattern;
import java.util.stream.Collectors;
import java.util.stream.Stream;

/**
 * Drives libtallydoo.so the way the phone's activity does: start-up, frames,
 * taps in window pixels, the back key, every host callback, a recreated
 * surface, background and foreground. Checks what the game asked of the host
 * and what it stored.
 *
 * Arguments: library path, asset folder, and "full" or "without-sendScreen"
 * (run with the host jar that lacks StagekitGoogleAnalytics.sendScreen).
 */
public final class JvmHostTest {
    private static final int W = 1024, H = 768;
    private static final float STEP = 1f / 60f;
    // The main menu is drawn 80 % wide about the centre.
    private static final float MENU_SQUEEZE = 0.8f;

    private static final List<String> failures = new ArrayList<>();
    private static Path dataDir;
    private static String assetDir;
    private static int nextTouch = 100;

    public static void main(String[] args) throws Exception {
        if (args.length != 3) {
            System.err.println("usage: JvmHostTest LIBRARY ASSET_DIR full|without-sendScreen");
            System.exit(2);
        }
        assetDir = args[1];
        dataDir = Files.createTempDirectory("tallydoo-jvm-");
        try {
            System.load(Path.of(args[0]).toAbsolutePath().toString());
            if (args[2].equals("full")) fullHost();
            else missingAnalyticsMethod();
        } finally {
            deleteTree(dataDir);
        }
        if (failures.isEmpty()) {
            System.out.println("JVM host test passed (" + args[2] + ")");
            System.exit(0);
        }
        for (String f : failures) System.out.println("FAILED: " + f);
        System.exit(1);
    }

    // ------------------------------------------------------------ scenarios

    static void fullHost() throws IOException {
        beforeInit();
        launch();
        splash();
        mainMenu();
        hostCallbacks();
        surfaceRecreated();
        backgroundAndForeground();
        toTheMap();
    }

    /** A host that calls too early, or presses a key the game does not use, changes nothing. */
    static void beforeInit() {
        StagekitRenderer.nativeRender(STEP);
        StagekitRenderer.nativeTouchesBegin(1, 10, 10);
        check(!StagekitRenderer.nativeKeyDown(StagekitRenderer.KEYCODE_BACK), "back key before start-up is not taken");
        checkCalls("before start-up");
    }

    static void launch() throws IOException {
        // The phone is set to French: the game plays in French, and tells the log so.
        StagekitRenderer.nativeSetPaths(assetDir, dataDir.toString() + "/", "fr-FR");
        StagekitRenderer.nativeInit(W, H);
        checkLogHas("launch", "the game plays in fr (the system's language)");
        List<HostCalls.Call> calls = HostCalls.takeCalls();
        check(calls.size() == 3, "launch makes three host calls, got " + calls);
        if (calls.size() == 3) {
            check(is(calls.get(0), "StagekitGoogleAnalytics", "setTrackerWithTrackingId") && calls.get(0).text != null,
                  "launch registers the tracker first: " + calls.get(0));
            checkCall(calls.get(1), "Tallydoo.call_multilang(\"10\")");
            checkCall(calls.get(2), "Tallydoo.hideMore()");
        }
        // The first launch seeds the store.
        String today = Integer.toString(LocalDate.now().getDayOfMonth());
        checkStore("isFirst", "bool", "true");
        checkStore("isGameLaunchFirstTime", "bool", "true");
        checkStore("Coin_store", "int", "0");
        checkStore("RemainingMinigameToPlay", "int", "6");
        for (int n = 1; n <= 6; ++n) checkStore("RemainingMiniGameToPlay_" + n, "int", "0");
        checkStore("Speed_def", "int", "3");
        checkStore("SpineResetData", "int", "1000");
        checkStore("Scale_Ratio", "float", "1.0");
        checkStore("Ad_Gravity_Bottom", "bool", "true");
        checkStore("RewardDate", "int", today);
        checkStore("isEnabled" + today, "int", "0");
        checkStore("isRewardsOpenToday" + today, "bool", "true");
        long rewardDays = Pattern.compile("\"isEnabled\\d+\"").matcher(readStore()).results().count();
        check(rewardDays == 5, "five reward days are seeded, found " + rewardDays);
        // The practice record opens beside the store, in the host's data folder.
        check(Files.exists(dataDir.resolve("practice.sqlite")), "the practice record is made beside the store");
    }

    static void splash() {
        frames(30);
        // Back on the splash only reaches the host; other keys stay the host's.
        check(StagekitRenderer.nativeKeyDown(StagekitRenderer.KEYCODE_BACK), "the game takes the back key");
        check(!StagekitRenderer.nativeKeyDown(24), "the game leaves the volume key to the host");
        frames(1);
        checkCalls("splash back key", "Tallydoo.getInstance()");

        // A finger that lands on play, slides off and is taken by the system opens nothing.
        int id = nextTouch++;
        StagekitRenderer.nativeTouchesBegin(id, 538, H - 203);
        frames(1);
        StagekitRenderer.nativeTouchesMove(new int[] {id}, new float[] {100}, new float[] {100});
        frames(1);
        StagekitRenderer.nativeTouchesCancel(new int[] {id}, new float[] {100}, new float[] {100});
        frames(5);
        checkCalls("cancelled touch on the splash");
        // Broken batches from the host are cut short, not read past their end.
        StagekitRenderer.nativeTouchesMove(new int[] {id, id + 1}, new float[] {1}, new float[] {1, 2, 3});
        StagekitRenderer.nativeTouchesMove(null, null, null);
        frames(1);

        // Down beside the button, slide onto it, lift: the main menu opens.
        StagekitRenderer.nativeTouchesBegin(id, 300, 300);
        frames(1);
        StagekitRenderer.nativeTouchesMove(new int[] {id}, new float[] {538}, new float[] {H - 203});
        frames(1);
        StagekitRenderer.nativeTouchesEnd(id, 538, H - 203);
        frames(2);
        checkCalls("main menu opens",
                   "StagekitGoogleAnalytics.sendScreen(\"Tallydoo_HelloWorld\")",
                   "Tallydoo.mainScreenTrue()",
                   "Tallydoo.showMore()",
                   "Tallydoo.hideMore()",
                   "Tallydoo.call_multilang(\"10\")");
    }

    static void mainMenu() throws IOException {
        String today = Integer.toString(LocalDate.now().getDayOfMonth());
        wait(3.5);
        checkCalls("menu entry animations");
        // Today's reward popup is up: the back key closes it.
        checkStore("isRewardsOpenToday" + today, "bool", "false");
        checkStore("NoofDay", "int", "1");
        back();
        checkCalls("back closes the rewards popup", "Tallydoo.showMore()");

        // Settings, then share a screenshot.
        tapMenu(70, 670);
        wait(1.2);
        tapMenu(70 + 2 * (pictureWidth("Main_Share.png") + 15), 670);
        wait(0.6);
        checkCalls("share", "Tallydoo.hideMore()", "AndroidJNI.SaveImageAndroidJNI(\"Image_Save.png\")",
                   "Tallydoo.showMore()");
        wait(2.0);
        back();
        checkCalls("back on the bare menu", "Tallydoo.getInstance()");
    }

    static void hostCallbacks() throws IOException {
        AndroidJNI.ScaleMyView("91");
        frames(40);
        checkLogHas("banner squeeze", "91 View Scale");
        checkStore("Scale_Ratio", "float", "0.91");
        AndroidJNI.ScaleMyView("100");
        frames(40);
        checkLogHas("banner gone", "100 View Scale");
        checkStore("Scale_Ratio", "float", "1.0");

        String before = readStore();
        AndroidJNI.ScaleMyView("abc");
        AndroidJNI.ScaleMyView("");
        AndroidJNI.ScaleMyView(null);
        AndroidJNI.ScaleMyView("9".repeat(1 << 20));
        frames(40);
        checkLogHas("null size", "ScaleMyView: null text from the host ignored");
        check(readStore().equals(before), "sizes that are not numbers change no key");
        HostCalls.takeLog();

        AndroidJNI.isAdColonyAdAvailable();
        checkStore("isAdColonyAdAvailable", "bool", "true");
        AndroidJNI.AdColonyVideoShown();
        checkStore("isAdColonyAdAvailable", "bool", "false");
        List<HostCalls.Call> boxes = HostCalls.takeCalls();
        check(boxes.size() == 2, "two message boxes, got " + boxes);
        if (boxes.size() == 2) {
            check(is(boxes.get(0), "StagekitActivity", "showMessageBox")
                      && boxes.get(0).text.contains("AdColony ad Available"), "video available box: " + boxes.get(0));
            check(is(boxes.get(1), "StagekitActivity", "showMessageBox")
                      && boxes.get(1).text.contains("AdColony Video Compelte"), "video watched box: " + boxes.get(1));
        }

        AndroidJNI.saveShareCallback();
        checkLogHas("share done", "Sharing Done");

        // Messages for the selectors: broken, unknown, odd text, none, huge.
        before = readStore();
        AndroidNDKHelper.CPPNativeCallHandler("{\"calling_method_name\": ");
        List<String> log = HostCalls.takeLog();
        check(log.stream().anyMatch(l -> l.matches("error: on line 1: .+")), "broken JSON logs its line: " + log);
        AndroidNDKHelper.CPPNativeCallHandler("{\"calling_method_name\":\"NoSuchSelector\",\"calling_method_params\":{}}");
        checkLogMatching("unknown selector", ".*NoSuchSelector.*ignored.*");
        // Text beyond the basic plane and a NUL go through both ways intact.
        AndroidNDKHelper.CPPNativeCallHandler("{\"calling_method_name\":\"Smile\uD83D\uDE00\\u00e9\"}");
        checkLogMatching("text outside the basic plane", ".*Smile\uD83D\uDE00\u00e9.*ignored.*");
        AndroidNDKHelper.CPPNativeCallHandler(null);
        checkLogMatching("null message", ".*null.*");
        AndroidNDKHelper.CPPNativeCallHandler("{\"calling_method_name\":\"Huge\",\"calling_method_params\":\""
                                              + "x".repeat(4 << 20) + "\"}");
        AndroidNDKHelper.CPPNativeCallHandler("[".repeat(1 << 16));
        AndroidNDKHelper.CPPNativeCallHandler("\u0000{}");
        frames(2);
        HostCalls.takeLog();
        check(readStore().equals(before), "bad messages change no key");
        checkCalls("bad messages");
    }

    /** The surface is made again after the app came back: no second launch. */
    static void surfaceRecreated() throws IOException {
        String before = readStore();
        StagekitRenderer.nativeInit(W, H);
        frames(10);
        checkCalls("second nativeInit");
        checkLogHas("second nativeInit", "event_come_to_foreground");
        check(readStore().equals(before), "a second nativeInit writes no key");
    }

    /**
     * In the background the game stands still; in the foreground it goes on.
     * Sharing brings the host's "more" button back half a second later.
     */
    static void backgroundAndForeground() {
        tapMenu(70 + 2 * (pictureWidth("Main_Share.png") + 15), 670);
        StagekitRenderer.nativeOnPause();
        frames(120);
        checkCalls("share, then the background", "Tallydoo.hideMore()",
                   "AndroidJNI.SaveImageAndroidJNI(\"Image_Save.png\")");
        StagekitRenderer.nativeOnResume();
        frames(40);
        checkCalls("back in the foreground", "Tallydoo.showMore()");
    }

    /** Play, then the free character: character select, then the map with its full-screen ad. */
    static void toTheMap() {
        wait(2.5);
        HostCalls.takeCalls();
        tapMenu(512, 183);
        wait(3.2);
        checkCalls("character select", "Tallydoo.mainScreenFalse()", "Tallydoo.showMore()",
                   "StagekitGoogleAnalytics.sendScreen(\"Tallydoo_Choose_Character\")");
        // Character select is squeezed like the menu.
        tapMenu(343, 510);
        wait(2.2);
        checkCalls("operator map", "StagekitGoogleAnalytics.sendScreen(\"Tallydoo_Map_Screen\")",
                   "Tallydoo.mainScreenFalse()", "StagekitActivity.showInterstitialAd()", "Tallydoo.showMore()");
    }

    /** A host without sendScreen: the game logs the skip and goes on. */
    static void missingAnalyticsMethod() {
        // No locale from the host: English, with nothing said.
        StagekitRenderer.nativeSetPaths(assetDir, dataDir.toString() + "/", null);
        StagekitRenderer.nativeInit(W, H);
        frames(30);
        HostCalls.takeCalls();
        HostCalls.takeLog();
        tap(538, H - 203);
        frames(2);
        List<String> log = HostCalls.takeLog();
        long skips = log.stream().filter("GoogleAnalyticsJni: Failed to find static method of sendScreen"::equals).count();
        check(skips == 1, "one skip line for the missing method, got " + log);
        checkCalls("main menu without analytics", "Tallydoo.mainScreenTrue()", "Tallydoo.showMore()",
                   "Tallydoo.hideMore()", "Tallydoo.call_multilang(\"10\")");
    }

    // ------------------------------------------------------------ driving

    static void frames(int n) {
        for (int i = 0; i < n; ++i) StagekitRenderer.nativeRender(STEP);
    }

    static void wait(double seconds) { frames((int) Math.round(seconds / STEP)); }

    static void back() {
        StagekitRenderer.nativeKeyDown(StagekitRenderer.KEYCODE_BACK);
        frames(1);
    }

    /** A tap at window pixels (y down). */
    static void tap(float x, float y) {
        int id = nextTouch++;
        StagekitRenderer.nativeTouchesBegin(id, x, y);
        frames(1);
        StagekitRenderer.nativeTouchesEnd(id, x, y);
        frames(1);
    }

    /** A tap on a point of a squeezed screen (the main menu, character select), in its design points. */
    static void tapMenu(float x, float y) { tap(W / 2f + (x - W / 2f) * MENU_SQUEEZE, H - y); }

    // ------------------------------------------------------------ checks

    static void check(boolean ok, String what) {
        if (!ok) failures.add(what);
    }

    static boolean is(HostCalls.Call c, String cls, String method) {
        return c.className.equals(cls) && c.method.equals(method);
    }

    static void checkCall(HostCalls.Call c, String expected) {
        check(c.toString().equals(expected), "expected " + expected + ", got " + c);
    }

    /** The host calls since the last check are exactly these, in this order. */
    static void checkCalls(String when, String... expected) {
        List<String> got = HostCalls.takeCalls().stream().map(HostCalls.Call::toString).collect(Collectors.toList());
        check(got.equals(List.of(expected)), when + ": expected " + List.of(expected) + ", got " + got);
    }

    static void checkLogHas(String when, String line) {
        List<String> log = HostCalls.takeLog();
        check(log.contains(line), when + ": no log line \"" + line + "\" in " + shortList(log));
    }

    static void checkLogMatching(String when, String regex) {
        List<String> log = HostCalls.takeLog();
        check(log.stream().anyMatch(l -> l.matches(regex)), when + ": no log line like " + regex + " in " + shortList(log));
    }

    static List<String> shortList(List<String> lines) {
        return lines.stream().map(l -> l.length() > 120 ? l.substring(0, 120) + "..." : l).collect(Collectors.toList());
    }

    static String readStore() throws IOException {
        Path p = dataDir.resolve("store.json");
        return Files.exists(p) ? Files.readString(p, StandardCharsets.UTF_8) : "";
    }

    /** The stored form of a key, e.g. {"int":6}, or "" when absent. */
    static String storeValue(String key) throws IOException {
        Matcher m = Pattern.compile("\"" + Pattern.quote(key) + "\"\\s*:\\s*(\\{[^}]*\\})").matcher(readStore());
        return m.find() ? m.group(1).replaceAll("\\s", "") : "";
    }

    static void checkStore(String key, String type, String value) throws IOException {
        String got = storeValue(key);
        String want = "{\"" + type + "\":" + value + "}";
        boolean same = got.equals(want)
            || (type.equals("float") && got.startsWith("{\"float\":") && sameNumber(got, value));
        check(same, "store " + key + ": expected " + want + ", got " + (got.isEmpty() ? "nothing" : got));
    }

    static boolean sameNumber(String stored, String value) {
        try {
            String n = stored.substring(stored.indexOf(':') + 1, stored.length() - 1);
            // The game computes the ratio in single precision.
            return Math.abs(Double.parseDouble(n) - Double.parseDouble(value)) < 1e-6;
        } catch (RuntimeException e) {
            return false;
        }
    }

    /** Width of a PNG asset from its header; missing pictures are 64 wide placeholders. */
    static int pictureWidth(String name) {
        try (InputStream in = Files.newInputStream(Path.of(assetDir, name)); DataInputStream d = new DataInputStream(in)) {
            d.skipNBytes(16);
            return d.readInt();
        } catch (IOException e) {
            return 64;
        }
    }

    static void deleteTree(Path root) throws IOException {
        try (Stream<Path> s = Files.walk(root)) {
            for (Path p : s.sorted(Comparator.reverseOrder()).collect(Collectors.toList())) Files.deleteIfExists(p);
        }
    }
}
