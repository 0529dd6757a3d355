package lumora.test;

import java.util.ArrayList;
import java.util.List;

/**
 * A host that answers every host method with a fixed value and records each call, with its
 * argument types and values, for the test to read back with {@link #takeCalls()}.
 */
public class RecordingHost {
    // Declared as Object: the game must find the activity whatever type the field has.
    public static Object instance = new RecordingHost(7);

    private static final List<String> calls = new ArrayList<>();

    private final int level;

    public RecordingHost(int level) {
        this.level = level;
    }

    /** The calls seen since the last take, oldest first, as "name(int 40, float 1.5)". */
    public static synchronized String[] takeCalls() {
        String[] taken = calls.toArray(new String[0]);
        calls.clear();
        return taken;
    }

    protected static synchronized void record(String call) {
        calls.add(call);
    }

    public int getLevel() {
        record("getLevel()");
        return level;
    }

    public int getSoftCurrency() {
        record("getSoftCurrency()");
        return 1500;
    }

    public int getHardCurrency() {
        record("getHardCurrency()");
        return 45;
    }

    public int getOutOfMovesPrice() {
        record("getOutOfMovesPrice()");
        return 900;
    }

    public String getOutOfMovesCurrency() {
        record("getOutOfMovesCurrency()");
        return "premium";
    }

    public String getLanguage() {
        record("getLanguage()");
        return "de";
    }

    public String getLocalizedEventName() {
        record("getLocalizedEventName()");
        return "F\u00eate \ud83c\udf89";
    }

    public int getShovelPowerUpCount() {
        record("getShovelPowerUpCount()");
        return 3;
    }

    public int getRakePowerUpCount() {
        record("getRakePowerUpCount()");
        return 2;
    }

    public int getGlovesPowerUpCount() {
        record("getGlovesPowerUpCount()");
        return 1;
    }

    public String getLevelFileContents() {
        record("getLevelFileContents()");
        return null;
    }

    public boolean canUseQAMenu() {
        record("canUseQAMenu()");
        return true;
    }

    public int spendSoftCurrency(int amount) {
        record("spendSoftCurrency(" + "int " + amount + ")");
        return 1500 - amount;
    }

    public int spendHardCurrency(int amount) {
        record("spendHardCurrency(" + "int " + amount + ")");
        return -1;
    }

    public boolean consumeLife(float seconds) {
        record("consumeLife(" + "float " + seconds + ")");
        return true;
    }

    public boolean consumeSelectedBoosters() {
        record("consumeSelectedBoosters()");
        return false;
    }

    public boolean isFireworkBoosterSelected() {
        record("isFireworkBoosterSelected()");
        return true;
    }

    public boolean isBombBoosterSelected() {
        record("isBombBoosterSelected()");
        return false;
    }

    public boolean isCrystalBallBoosterSelected() {
        record("isCrystalBallBoosterSelected()");
        return true;
    }

    public boolean consumeShovelPowerUp() {
        record("consumeShovelPowerUp()");
        return true;
    }

    public boolean consumeRakePowerUp() {
        record("consumeRakePowerUp()");
        return false;
    }

    public boolean consumeGlovesPowerUp() {
        record("consumeGlovesPowerUp()");
        return true;
    }

    public int getShovelCost() {
        record("getShovelCost()");
        return 11;
    }

    public int getRakeCost() {
        record("getRakeCost()");
        return 12;
    }

    public int getGlovesCost() {
        record("getGlovesCost()");
        return 13;
    }

    public int getShovelSaleQty() {
        record("getShovelSaleQty()");
        return 21;
    }

    public int getRakeSaleQty() {
        record("getRakeSaleQty()");
        return 22;
    }

    public int getGlovesSaleQty() {
        record("getGlovesSaleQty()");
        return 23;
    }

    public boolean addShovels(int amount) {
        record("addShovels(" + "int " + amount + ")");
        return true;
    }

    public boolean addRakes(int amount) {
        record("addRakes(" + "int " + amount + ")");
        return false;
    }

    public boolean addGloves(int amount) {
        record("addGloves(" + "int " + amount + ")");
        return true;
    }

    public boolean showConfirmations() {
        record("showConfirmations()");
        return false;
    }

    public String getPowerUpName(int type) {
        record("getPowerUpName(" + "int " + type + ")");
        return type == 0 ? "Shovel" : null;
    }

    public String getPowerUpDescription(int type) {
        record("getPowerUpDescription(" + "int " + type + ")");
        return "description " + type;
    }

    public void trackSpentHCForPowerUps(int spentAmount, int type) {
        record("trackSpentHCForPowerUps(" + "int " + spentAmount + ", " + "int " + type + ")");
    }

    public void trackSpentHCForExtraMoves(int spentAmount, int movesBought) {
        record("trackSpentHCForExtraMoves(" + "int " + spentAmount + ", " + "int " + movesBought + ")");
    }

    public void win(int movesMade, int maxConsecutiveCascades, int powerupsConsumed) {
        record("win(" + "int " + movesMade + ", " + "int " + maxConsecutiveCascades + ", " + "int " + powerupsConsumed + ")");
    }

    public void loss(int maxConsecutiveCascades, int powerupsConsumed) {
        record("loss(" + "int " + maxConsecutiveCascades + ", " + "int " + powerupsConsumed + ")");
    }

    public void backToGame() {
        record("backToGame()");
    }
}
