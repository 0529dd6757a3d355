package lumora.test;

/** A host whose every method throws, as a host in a bad state would. */
public final class ThrowingHost {
    public static ThrowingHost instance = new ThrowingHost();

    private static IllegalStateException refuse(String method) {
        return new IllegalStateException("host refuses " + method);
    }

    public int getLevel() {
        throw refuse("getLevel");
    }

    public int getSoftCurrency() {
        throw refuse("getSoftCurrency");
    }

    public int getHardCurrency() {
        throw refuse("getHardCurrency");
    }

    public int getOutOfMovesPrice() {
        throw refuse("getOutOfMovesPrice");
    }

    public String getOutOfMovesCurrency() {
        throw refuse("getOutOfMovesCurrency");
    }

    public String getLanguage() {
        throw refuse("getLanguage");
    }

    public String getLocalizedEventName() {
        throw refuse("getLocalizedEventName");
    }

    public int getShovelPowerUpCount() {
        throw refuse("getShovelPowerUpCount");
    }

    public int getRakePowerUpCount() {
        throw refuse("getRakePowerUpCount");
    }

    public int getGlovesPowerUpCount() {
        throw refuse("getGlovesPowerUpCount");
    }

    public String getLevelFileContents() {
        throw refuse("getLevelFileContents");
    }

    public boolean canUseQAMenu() {
        throw refuse("canUseQAMenu");
    }

    public int spendSoftCurrency(int amount) {
        throw refuse("spendSoftCurrency");
    }

    public int spendHardCurrency(int amount) {
        throw refuse("spendHardCurrency");
    }

    public boolean consumeLife(float seconds) {
        throw refuse("consumeLife");
    }

    public boolean consumeSelectedBoosters() {
        throw refuse("consumeSelectedBoosters");
    }

    public boolean isFireworkBoosterSelected() {
        throw refuse("isFireworkBoosterSelected");
    }

    public boolean isBombBoosterSelected() {
        throw refuse("isBombBoosterSelected");
    }

    public boolean isCrystalBallBoosterSelected() {
        throw refuse("isCrystalBallBoosterSelected");
    }

    public boolean consumeShovelPowerUp() {
        throw refuse("consumeShovelPowerUp");
    }

    public boolean consumeRakePowerUp() {
        throw refuse("consumeRakePowerUp");
    }

    public boolean consumeGlovesPowerUp() {
        throw refuse("consumeGlovesPowerUp");
    }

    public int getShovelCost() {
        throw refuse("getShovelCost");
    }

    public int getRakeCost() {
        throw refuse("getRakeCost");
    }

    public int getGlovesCost() {
        throw refuse("getGlovesCost");
    }

    public int getShovelSaleQty() {
        throw refuse("getShovelSaleQty");
    }

    public int getRakeSaleQty() {
        throw refuse("getRakeSaleQty");
    }

    public int getGlovesSaleQty() {
        throw refuse("getGlovesSaleQty");
    }

    public boolean addShovels(int amount) {
        throw refuse("addShovels");
    }

    public boolean addRakes(int amount) {
        throw refuse("addRakes");
    }

    public boolean addGloves(int amount) {
        throw refuse("addGloves");
    }

    public boolean showConfirmations() {
        throw refuse("showConfirmations");
    }

    public String getPowerUpName(int type) {
        throw refuse("getPowerUpName");
    }

    public String getPowerUpDescription(int type) {
        throw refuse("getPowerUpDescription");
    }

    public void trackSpentHCForPowerUps(int spentAmount, int type) {
        throw refuse("trackSpentHCForPowerUps");
    }

    public void trackSpentHCForExtraMoves(int spentAmount, int movesBought) {
        throw refuse("trackSpentHCForExtraMoves");
    }

    public void win(int movesMade, int maxConsecutiveCascades, int powerupsConsumed) {
        throw refuse("win");
    }

    public void loss(int maxConsecutiveCascades, int powerupsConsumed) {
        throw refuse("loss");
    }

    public void backToGame() {
        throw refuse("backToGame");
    }
}
